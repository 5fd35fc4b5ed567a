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

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "resources/icons/ventarion.xpm"

namespace shell {

namespace {

// The window's texts, as the user sees them.
const char* const kCaption = "Ventarion 1.2a - Brisholm Software";
const char* const kHeading =
    "Ventarion - CFM zu m³/h und umgekehrt. Jeweils in die linke Box die Werte eintragen. In "
    "der rechten Box erfolgt beim klicken auf die Taste \"Berechne\" die Umrechnung.";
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

// The About box: four lines joined by carriage return and line feed. The maker's address and
// web site come from the build (CMakeLists.txt).
const char* const kAboutTitle = "About";
const char* const kAboutPrompt = "Brisholm Software\r\n"
                                 "Autor: Jonas Brisholm\r\n"
                                 "E-Mail: " VENTARION_EMAIL "\r\n"
                                 "Homepage: " VENTARION_HOMEPAGE;

// %1 is an example decimal number in the user's format.
const char* const kNotANumber = "Die Eingabe ist keine Zahl.\r\n\r\nBitte geben Sie eine ganze "
                                "Zahl oder eine Dezimalzahl ein, zum Beispiel 120 oder %1.";
// Both ends of the range: a number too small is as much out of it as one too large.
const char* const kOutOfRange = "Die Zahl liegt außerhalb des Bereichs.\r\n\r\nBitte geben Sie "
                                "eine Zahl zwischen -2147483648 und 2147483647 ein.";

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

} // namespace

// A conversion row's controls are named, labelled and placed alike; what a screen reader says
// of them tells the rows apart where their visible texts do not.
struct frmMain::Row {
    struct Line {
        // Names the controls: "CFM" gives lblCFM, txtCFM, the result box txtCFM2 and cmdCFM.
        const char* name;
        const char* caption; // of the label
        int top;             // of the boxes and the button, in twips; the label stands above
        // Which of a fan's values picking the fan writes into the entry box.
        std::string_view presets::FanPreset::*fanValue;
    };
    struct Controls {
        QLabel* frmMain::*label;
        toolkit::TextBox* frmMain::*entry;
        toolkit::TextBox* frmMain::*result;
        toolkit::CommandButton* frmMain::*button;
    };
    struct Handlers {
        void (frmMain::*keyPress)(std::int16_t&);
        void (frmMain::*click)();
    };
    // What a screen reader says: the entry box's name and description, the result box's name
    // and the button's description (its caption is its name).
    struct EntrySaid {
        const char* name;
        const char* description;
    };
    struct ResultAndButtonSaid {
        const char* resultName;
        const char* buttonDescription;
    };
    Line line;
    Controls controls;
    Handlers handlers;
    EntrySaid entrySaid;
    ResultAndButtonSaid resultAndButtonSaid;
};

// The rows, top to bottom.
const frmMain::Row frmMain::kRows[] = {
    {{"CFM", "CFM zu m³/h", 1440, &presets::FanPreset::cfmText},
     {&frmMain::lblCFM, &frmMain::txtCFM, &frmMain::txtCFM2, &frmMain::cmdCFM},
     {&frmMain::txtCFM_KeyPress, &frmMain::cmdCFM_Click},
     {"CFM-Eingabe", "Luftdurchsatz in CFM, der in m³/h umgerechnet wird"},
     {"Ergebnis in m³/h", "Rechnet die CFM-Eingabe in m³/h um"}},
    {{"Kubik", "m³/h zu CFM", 2400, &presets::FanPreset::kubikText},
     {&frmMain::lblKubik, &frmMain::txtKubik, &frmMain::txtKubik2, &frmMain::cmdKubik},
     {&frmMain::txtKubik_KeyPress, &frmMain::cmdKubik_Click},
     {"m³/h-Eingabe", "Luftdurchsatz in m³/h, der in CFM umgerechnet wird"},
     {"Ergebnis in CFM", "Rechnet die m³/h-Eingabe in CFM um"}},
};

namespace {

// Where a row's boxes and button stand across the window, in twips; its label stands
// kRowLabelAbove higher, at kRowLabelLeft.
struct Across {
    int left;
    int width;
    int height;
};
constexpr Across kEntryAcross{360, 1455, 390};
constexpr Across kResultAcross{2040, 1455, 390};
constexpr Across kButtonAcross{3720, 1335, 495};
constexpr int kRowLabelLeft = 1080;
constexpr int kRowLabelAbove = 360;

void placeInRow(QWidget* control, const Across& across, int top)
{
    toolkit::placeTwips(control, across.left, top, across.width, across.height);
}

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

    for (const Row& row : kRows)
        createRow(row);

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

    cmbLüfter->setAccessibleName(text(kNameLüfter));
    cmbLüfter->setAccessibleDescription(text(kDescLüfter));
    lblWerte->setBuddy(cmbLüfter);

    // Tab order: the entry boxes, the buttons, then the fan list; labels and disabled boxes
    // take no focus.
    std::vector<QWidget*> tabOrder;
    for (const Row& row : kRows)
        tabOrder.push_back(this->*row.controls.entry);
    for (const Row& row : kRows)
        tabOrder.push_back(this->*row.controls.button);
    tabOrder.push_back(cmbLüfter);
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    cmbLüfter->setClickHandler([this] { cmbLüfter_Click(); });
}

void frmMain::createRow(const Row& row)
{
    const std::string name = row.line.name;
    const Row::Controls& controls = row.controls;

    QLabel* label = makeLabel(client, ("lbl" + name).c_str(), row.line.caption);
    label->setFont(toolkit::tahoma(kRowLabelPointSize, true));
    toolkit::placeAutoSize(label, kRowLabelLeft, row.line.top - kRowLabelAbove);
    this->*controls.label = label;

    toolkit::TextBox* entry = makeBox(client, ("txt" + name).c_str());
    entry->setTypingMaxLength(kEntryMaxLength);
    placeInRow(entry, kEntryAcross, row.line.top);
    entry->setAccessibleName(text(row.entrySaid.name));
    entry->setAccessibleDescription(text(row.entrySaid.description));
    label->setBuddy(entry);
    entry->setKeyPressHandler(
        [this, &row](std::int16_t& KeyAscii) { (this->*row.handlers.keyPress)(KeyAscii); });
    // The keypad's decimal key types the user's decimal separator, whichever the layout has.
    entry->setKeypadDecimalCode(m_decimalKey);
    this->*controls.entry = entry;

    toolkit::TextBox* result = makeBox(client, ("txt" + name + "2").c_str());
    result->setEnabled(false);
    placeInRow(result, kResultAcross, row.line.top);
    result->setAccessibleName(text(row.resultAndButtonSaid.resultName));
    this->*controls.result = result;

    toolkit::CommandButton* button = makeButton(client, ("cmd" + name).c_str());
    placeInRow(button, kButtonAcross, row.line.top);
    button->setAccessibleDescription(text(row.resultAndButtonSaid.buttonDescription));
    connect(button, &QPushButton::clicked, this, row.handlers.click);
    this->*controls.button = button;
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
    // as the same values wherever the program runs. Both entries first, then each row's
    // conversion, top to bottom, as if its button had been pressed.
    for (const Row& row : kRows)
        TextBoxText(*(this->*row.controls.entry))
            .setText(conversion::localNumberText(fan->*row.line.fanValue, m_format));
    for (const Row& row : kRows)
        (this->*row.handlers.click)();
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
            ? text(kOutOfRange)
            : text(kNotANumber).arg(text(conversion::localNumberText("32,4", m_format)));
    toolkit::showMessage(this, prompt, QCoreApplication::applicationName(),
                         toolkit::MessageIcon::Warning);
    entry->setFocus();
}

} // namespace shell
