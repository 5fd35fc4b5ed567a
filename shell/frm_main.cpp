#include "shell/frm_main.h"

#include "conversion/entry_filter.h"
#include "presets/fan_presets.h"
#include "shell/text_box_text.h"
#include "toolkit/combo_box.h"
#include "toolkit/command_button.h"
#include "toolkit/fonts.h"
#include "toolkit/message_box.h"
#include "toolkit/text_box.h"
#include "toolkit/twips.h"
#include "toolkit/window.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>

#include <string_view>

#include "resources/icons/ventarion.xpm"

namespace shell {

namespace {

// The window's texts, as the user sees them.
const char* const kCaption = "Ventarion 1.2a - Brisholm Software";
const char* const kHeading =
    "Ventarion - CFM zu m³/h und umgekehrt. Jeweils in die linke Box die Werte eintragen. In "
    "der rechten Box erfolgt beim klicken auf die Taste \"Berechne\" die Umrechnung.";
const char* const kCfmLabel = "CFM zu m³/h";
const char* const kKubikLabel = "m³/h zu CFM";
const char* const kBerechne = "Berechne";
const char* const kInfo = "Alle Werte sind gerundet und können daher in einigen Fällen eine um "
                          "1-Stelle abweichendes Ergebnis darstellen.";
const char* const kWerte = "Vorgespeicherte Werte";
const char* const kLüfterPrompt = "Lüfter auswählen...";
const char* const kInfo2 = "Alle Leistungsdaten sind Herstellerangaben.";
const char* const kDatei = "&Datei";
const char* const kBeenden = "Beenden";
const char* const kFrage = "&?";
const char* const kAbout = "About";

// The About box: four lines joined by carriage return and line feed.
const char* const kAboutTitle = "About";
const char* const kAboutPrompt = "Brisholm Software\r\n"
                                 "Autor: Jonas Brisholm\r\n"
                                 "E-Mail: info@brisholm.example\r\n"
                                 "Homepage: https://www.brisholm.example";

// %1 is an example decimal number in the user's format.
const char* const kNotANumber = "Die Eingabe ist keine Zahl.\r\n\r\nBitte geben Sie eine ganze "
                                "Zahl oder eine Dezimalzahl ein, zum Beispiel 120 oder %1.";
const char* const kTooLarge = "Die Zahl ist zu groß.\r\n\r\nBitte geben Sie eine Zahl zwischen "
                              "-2147483648 und 2147483647 ein.";

// What a screen reader says of the controls whose visible text does not tell them apart.
const char* const kNameCfmEntry = "CFM-Eingabe";
const char* const kDescCfmEntry = "Luftdurchsatz in CFM, der in m³/h umgerechnet wird";
const char* const kNameCfmResult = "Ergebnis in m³/h";
const char* const kDescCfm = "Rechnet die CFM-Eingabe in m³/h um";
const char* const kNameKubikEntry = "m³/h-Eingabe";
const char* const kDescKubikEntry = "Luftdurchsatz in m³/h, der in CFM umgerechnet wird";
const char* const kNameKubikResult = "Ergebnis in CFM";
const char* const kDescKubik = "Rechnet die m³/h-Eingabe in CFM um";
// Where the platform names a combo box by its text, the label "Vorgespeicherte Werte" names it.
const char* const kNameLüfter = "Vorgespeicherte Werte";
const char* const kDescLüfter = "Wählt einen Lüfter und rechnet seine Herstellerangaben um";

constexpr double kWindowPointSize = 8.25;
constexpr double kRowLabelPointSize = 9.0;
constexpr double kBoxPointSize = 11.25;

// The client area below the menu bar. The window's given outer size, 5580 x 4500 twips with
// title bar, menu bar and border, would leave the client area too small for the controls'
// given places: it would clip cmbLüfter and lblInfo2 at the bottom. So the client area takes
// that size, and the window is as much larger as its frame and menu bar are.
constexpr int kClientWidth = 5580;
constexpr int kClientHeight = 4500;

constexpr int kEntryMaxLength = 9;

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption)
{
    auto* label = new QLabel(text(caption), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

toolkit::TextBox* makeBox(QWidget* parent, const char* name)
{
    auto* box = new toolkit::TextBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setFont(toolkit::tahoma(kBoxPointSize, true));
    box->setText(QStringLiteral("0"));
    return box;
}

toolkit::CommandButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new toolkit::CommandButton(text(kBerechne), parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

} // namespace

QIcon programIcon()
{
    // Compiled in, so nothing is read or decoded at start: the 32 x 32 picture and, pixel
    // for pixel, twice its size for title bars on high-DPI screens.
    const QImage picture(ventarion_xpm);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture));
    icon.addPixmap(QPixmap::fromImage(
        picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

frmMain::frmMain(conversion::NumberFormat format, QWidget* parent)
    : QMainWindow(parent), m_format(std::move(format)),
      m_decimalKey(conversion::separatorCode(m_format.decimalSeparator))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(text(kCaption));
    setWindowIcon(programIcon());
    setFont(toolkit::tahoma(kWindowPointSize));

    createControls();
    createMenu();

    frmMain_Load();

    toolkit::fixWindowFrame(this);
    toolkit::centreOnScreen(this);
    txtCFM->focusWithTextSelected();
}

frmMain::~frmMain() = default;

void frmMain::createControls()
{
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(toolkit::twipsToPixels(kClientWidth),
                         toolkit::twipsToPixels(kClientHeight));
    setCentralWidget(client);

    lblMain = makeLabel(client, "lblMain", kHeading);
    lblMain->setWordWrap(true);
    toolkit::placeTwips(lblMain, 240, 240, 5085, 675);

    lblCFM = makeLabel(client, "lblCFM", kCfmLabel);
    lblCFM->setFont(toolkit::tahoma(kRowLabelPointSize, true));
    toolkit::placeAutoSize(lblCFM, 1080, 1080);

    txtCFM = makeBox(client, "txtCFM");
    txtCFM->setTypingMaxLength(kEntryMaxLength);
    toolkit::placeTwips(txtCFM, 360, 1440, 1455, 390);

    txtCFM2 = makeBox(client, "txtCFM2");
    txtCFM2->setEnabled(false);
    toolkit::placeTwips(txtCFM2, 2040, 1440, 1455, 390);

    cmdCFM = makeButton(client, "cmdCFM");
    toolkit::placeTwips(cmdCFM, 3720, 1440, 1335, 495);

    lblKubik = makeLabel(client, "lblKubik", kKubikLabel);
    lblKubik->setFont(toolkit::tahoma(kRowLabelPointSize, true));
    toolkit::placeAutoSize(lblKubik, 1080, 2040);

    txtKubik = makeBox(client, "txtKubik");
    txtKubik->setTypingMaxLength(kEntryMaxLength);
    toolkit::placeTwips(txtKubik, 360, 2400, 1455, 390);

    txtKubik2 = makeBox(client, "txtKubik2");
    txtKubik2->setEnabled(false);
    toolkit::placeTwips(txtKubik2, 2040, 2400, 1455, 390);

    cmdKubik = makeButton(client, "cmdKubik");
    toolkit::placeTwips(cmdKubik, 3720, 2400, 1335, 495);

    lblInfo = makeLabel(client, "lblInfo", kInfo);
    lblInfo->setWordWrap(true);
    toolkit::placeTwips(lblInfo, 360, 3000, 4965, 435);

    lblWerte = makeLabel(client, "lblWerte", kWerte);
    toolkit::placeAutoSize(lblWerte, 360, 3600);

    cmbLüfter = new toolkit::ComboBox(client);
    cmbLüfter->setObjectName(QStringLiteral("cmbLüfter"));
    toolkit::placeTwips(cmbLüfter, 360, 3840, 3135, 315);

    lblInfo2 = makeLabel(client, "lblInfo2", kInfo2);
    toolkit::placeAutoSize(lblInfo2, 360, 4200);

    txtCFM->setAccessibleName(text(kNameCfmEntry));
    txtCFM->setAccessibleDescription(text(kDescCfmEntry));
    txtCFM2->setAccessibleName(text(kNameCfmResult));
    cmdCFM->setAccessibleDescription(text(kDescCfm));
    txtKubik->setAccessibleName(text(kNameKubikEntry));
    txtKubik->setAccessibleDescription(text(kDescKubikEntry));
    txtKubik2->setAccessibleName(text(kNameKubikResult));
    cmdKubik->setAccessibleDescription(text(kDescKubik));
    cmbLüfter->setAccessibleName(text(kNameLüfter));
    cmbLüfter->setAccessibleDescription(text(kDescLüfter));
    lblCFM->setBuddy(txtCFM);
    lblKubik->setBuddy(txtKubik);
    lblWerte->setBuddy(cmbLüfter);

    // The boxes and buttons in tab order; labels and disabled boxes take no focus.
    QWidget::setTabOrder(txtCFM, txtKubik);
    QWidget::setTabOrder(txtKubik, cmdCFM);
    QWidget::setTabOrder(cmdCFM, cmdKubik);
    QWidget::setTabOrder(cmdKubik, cmbLüfter);

    txtCFM->setKeyPressHandler([this](std::int16_t& KeyAscii) { txtCFM_KeyPress(KeyAscii); });
    txtKubik->setKeyPressHandler([this](std::int16_t& KeyAscii) { txtKubik_KeyPress(KeyAscii); });
    connect(cmdCFM, &QPushButton::clicked, this, &frmMain::cmdCFM_Click);
    connect(cmdKubik, &QPushButton::clicked, this, &frmMain::cmdKubik_Click);
    cmbLüfter->setClickHandler([this] { cmbLüfter_Click(); });
}

void frmMain::createMenu()
{
    // The menu bar keeps the desktop's menu font, like any other program's.
    menuBar()->setFont(QApplication::font(menuBar()));

    cmdDatei = menuBar()->addMenu(text(kDatei));
    cmdDatei->setObjectName(QStringLiteral("cmdDatei"));
    cmdBeenden = cmdDatei->addAction(text(kBeenden));
    cmdBeenden->setObjectName(QStringLiteral("cmdBeenden"));

    cmdFrage = menuBar()->addMenu(text(kFrage));
    cmdFrage->setObjectName(QStringLiteral("cmdFrage"));
    cmdAbout = cmdFrage->addAction(text(kAbout));
    cmdAbout->setObjectName(QStringLiteral("cmdAbout"));

    connect(cmdBeenden, &QAction::triggered, this, &frmMain::cmdBeenden_Click);
    connect(cmdAbout, &QAction::triggered, this, &frmMain::cmdAbout_Click);
}

void frmMain::frmMain_Load()
{
    int position = 0;
    for (const auto& fan : presets::kFanPresets)
        cmbLüfter->insertItem(position++, text(fan.listText));
    // Filling an empty combo box selects its first item; the prompt stays until a pick.
    cmbLüfter->setCurrentIndex(-1);
    cmbLüfter->setEditText(text(kLüfterPrompt));
}

void frmMain::txtCFM_KeyPress(std::int16_t& KeyAscii)
{
    KeyAscii = conversion::filterEntryKey(KeyAscii, m_decimalKey);
}

void frmMain::txtKubik_KeyPress(std::int16_t& KeyAscii)
{
    KeyAscii = conversion::filterEntryKey(KeyAscii, m_decimalKey);
}

void frmMain::cmdCFM_Click()
{
    convert(txtCFM, txtCFM2, conversion::kCfmToCubicMetresPerHour);
}

void frmMain::cmdKubik_Click()
{
    convert(txtKubik, txtKubik2, conversion::kCubicMetresPerHourToCfm);
}

void frmMain::cmbLüfter_Click()
{
    const presets::FanPreset* fan = presets::findPreset(cmbLüfter->currentText().toStdString());
    if (!fan)
        return;
    // The maker's values are German number texts; written in the user's format they read
    // as the same values wherever the program runs.
    TextBoxText(*txtCFM).setText(conversion::localNumberText(fan->cfmText, m_format));
    TextBoxText(*txtKubik).setText(conversion::localNumberText(fan->kubikText, m_format));
    cmdCFM_Click();
    cmdKubik_Click();
}

void frmMain::cmdBeenden_Click()
{
    close();
}

void frmMain::cmdAbout_Click()
{
    toolkit::showMessage(this, text(kAboutPrompt), text(kAboutTitle),
                         toolkit::MessageIcon::Information);
}

void frmMain::convert(toolkit::TextBox* entry, toolkit::TextBox* result, double factor)
{
    TextBoxText entryText(*entry);
    TextBoxText resultText(*result);
    const auto failure = conversion::convertRow(entryText, resultText, factor, m_format, m_values);
    if (failure == conversion::ReadError::None)
        return;

    const QString prompt =
        failure == conversion::ReadError::Overflow
            ? text(kTooLarge)
            : text(kNotANumber).arg(text(conversion::localNumberText("32,4", m_format)));
    toolkit::showMessage(this, prompt, QCoreApplication::applicationName(),
                         toolkit::MessageIcon::Warning);
    entry->setFocus();
}

} // namespace shell
