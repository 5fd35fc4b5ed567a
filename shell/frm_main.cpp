#include "shell/frm_main.h"

#include "conversion/entry_filter.h"
#include "presets/fan_presets.h"
#include "resources/build_facts.h"
#include "shell/text_box_text.h"
#include "toolkit/message_box.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace shell {

namespace {

// The window's texts, as the user sees them. The caption and the About box's facts come from
// the build (CMakeLists.txt).
const char* const kCaption = VENTARION_CAPTION;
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

// The About box: four lines joined by carriage return and line feed.
const char* const kAboutTitle = "About";
const char* const kAboutPrompt = VENTARION_COMPANY "\r\n"
                                                   "Autor: " VENTARION_AUTHOR "\r\n"
                                                   "E-Mail: " VENTARION_EMAIL "\r\n"
                                                   "Homepage: " VENTARION_HOMEPAGE;

// The warnings' title is the program's name.
const char* const kWarningTitle = VENTARION_NAME;
// {} is an example decimal number in the user's format.
const char* const kNotANumber = "Die Eingabe ist keine Zahl.\r\n\r\nBitte geben Sie eine ganze "
                                "Zahl oder eine Dezimalzahl ein, zum Beispiel 120 oder {}.";
// Both ends of the range, {} each in the user's format with its grouping: a number too small
// is as much out of it as one too large.
const char* const kOutOfRange = "Die Zahl liegt außerhalb des Bereichs.\r\n\r\nBitte geben Sie "
                                "eine Zahl zwischen {} und {} ein.";

// Where the platform names a combo box by its text, the label "Vorgespeicherte Werte" names it.
const char* const kNameLüfter = "Vorgespeicherte Werte";
const char* const kDescLüfter = "Wählt einen Lüfter und rechnet seine Herstellerangaben um";

const toolkit::Font kWindowFont{"Tahoma", 8.25, false};
const toolkit::Font kRowLabelFont{"Tahoma", 9.0, true};
const toolkit::Font kBoxFont{"Tahoma", 11.25, true};

// The client area below the menu bar. The window's given outer size, 5580 x 4500 twips with
// title bar, menu bar and border, would leave the client area too small for the controls'
// given places: it would clip cmbLüfter and lblInfo2 at the bottom. So the client area takes
// that size, and the window is as much larger as its frame and menu bar are. Its height
// follows the last row: the controls below it and a margin under them.
constexpr int kClientWidth = 5580;
constexpr int kClientBelowLastRow = 2100;

constexpr int kEntryMaxLength = 9;
// The character code of Enter.
constexpr std::int16_t kEnterKey = 13;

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

constexpr toolkit::Twips inRow(const Across& across, int top) noexcept
{
    return {across.left, top, across.width, across.height};
}

// The controls below the rows stand this far below the last row's top.
constexpr int kInfoBelow = 600;
constexpr int kWerteBelow = 1200;
constexpr int kLüfterBelow = 1440;
constexpr int kInfo2Below = 1800;

// A row's control name: "txt" and "CFM" give txtCFM.
std::string controlName(std::string_view kind, std::string_view row, std::string_view suffix = {})
{
    std::string name;
    name.reserve(kind.size() + row.size() + suffix.size());
    name.append(kind).append(row).append(suffix);
    return name;
}

// The prompt with its first {} replaced by the example.
std::string withExample(std::string_view prompt, const std::string& example)
{
    const std::size_t at = prompt.find("{}");
    std::string text(prompt.substr(0, at));
    text.append(example).append(prompt.substr(at + 2));
    return text;
}

// The program's rows, top to bottom.
const frmMain::Row kProgramRows[] = {
    {"CFM", "CFM zu m³/h", 1440, conversion::kCfmToCubicMetresPerHour, "CFM-Eingabe",
     "Luftdurchsatz in CFM, der in m³/h umgerechnet wird", "Ergebnis in m³/h",
     "Rechnet die CFM-Eingabe in m³/h um", "m³/h"},
    {"Kubik", "m³/h zu CFM", 2400, conversion::kCubicMetresPerHourToCfm, "m³/h-Eingabe",
     "Luftdurchsatz in m³/h, der in CFM umgerechnet wird", "Ergebnis in CFM",
     "Rechnet die m³/h-Eingabe in CFM um", "CFM"},
};

} // namespace

const std::span<const frmMain::Row> frmMain::kRows = kProgramRows;

frmMain::frmMain(conversion::NumberFormat format, std::span<const Row> rows)
    : m_format(std::move(format)),
      m_decimalKey(conversion::separatorCode(m_format.decimalSeparator)), m_table(rows),
      m_window("frmMain", kCaption, kClientWidth, clientHeight(), kWindowFont),
      lblMain(m_window.addLabel("lblMain", kHeading, {240, 240, 5085, 675},
                                toolkit::LabelSizing::WrapInBox)),
      m_rows(createRows()),
      lblInfo(m_window.addLabel("lblInfo", kInfo, {360, lastRowTop() + kInfoBelow, 4965, 435},
                                toolkit::LabelSizing::WrapInBox)),
      lblWerte(m_window.addLabel("lblWerte", kWerte, {360, lastRowTop() + kWerteBelow},
                                 toolkit::LabelSizing::AutoSize)),
      cmbLüfter(m_window.addComboBox("cmbLüfter", {360, lastRowTop() + kLüfterBelow, 3135, 315})),
      lblInfo2(m_window.addLabel("lblInfo2", kInfo2, {360, lastRowTop() + kInfo2Below},
                                 toolkit::LabelSizing::AutoSize))
{
    cmbLüfter.setAccessibleName(kNameLüfter);
    cmbLüfter.setAccessibleDescription(kDescLüfter);
    lblWerte.setBuddy(cmbLüfter);

    setTabOrder();
    createMenu();
    connectHandlers();

    frmMain_Load();

    m_rows.front().entry.focusWithTextSelected();
}

frmMain::~frmMain() = default;

int frmMain::lastRowTop() const noexcept
{
    return m_table.back().top;
}

int frmMain::clientHeight() const noexcept
{
    return lastRowTop() + kClientBelowLastRow;
}

frmMain::Rows frmMain::createRows()
{
    Rows rows;
    for (const Row& row : m_table)
        rows.push_back(createRow(row));
    return rows;
}

frmMain::RowControls frmMain::createRow(const Row& row)
{
    toolkit::Label& label = m_window.addLabel(controlName("lbl", row.name), row.caption,
                                              {kRowLabelLeft, row.top - kRowLabelAbove},
                                              toolkit::LabelSizing::AutoSize, &kRowLabelFont);

    toolkit::TextBox& entry =
        m_window.addTextBox(controlName("txt", row.name), inRow(kEntryAcross, row.top), &kBoxFont);
    entry.setText("0");
    entry.setTypingMaxLength(kEntryMaxLength);
    entry.setKeypadDecimalCode(m_decimalKey);
    entry.setAccessibleName(row.entryName);
    entry.setAccessibleDescription(row.entryDescription);
    label.setBuddy(entry);

    toolkit::TextBox& result = m_window.addTextBox(controlName("txt", row.name, "2"),
                                                   inRow(kResultAcross, row.top), &kBoxFont);
    result.setText("0");
    result.setEnabled(false);
    result.setAccessibleName(row.resultName);

    toolkit::CommandButton& button = m_window.addCommandButton(
        controlName("cmd", row.name), kBerechne, inRow(kButtonAcross, row.top));
    button.setAccessibleDescription(row.buttonDescription);
    // The result box takes no focus; its button copies it.
    button.setCopySource(result);

    return {label, entry, result, button};
}

// The entry boxes top to bottom, the buttons, then the fan list; labels and disabled boxes take
// no focus.
void frmMain::setTabOrder()
{
    std::vector<toolkit::Control*> order;
    for (RowControls& row : m_rows)
        order.push_back(&row.entry);
    for (RowControls& row : m_rows)
        order.push_back(&row.button);
    order.push_back(&cmbLüfter);
    m_window.setTabOrder(order);
}

void frmMain::createMenu()
{
    toolkit::Menu& cmdDatei = m_window.addMenu("cmdDatei", kDatei);
    cmdDatei.addItem("cmdBeenden", kBeenden, [this] { cmdBeenden_Click(); });
    toolkit::Menu& cmdFrage = m_window.addMenu("cmdFrage", kFrage);
    cmdFrage.addItem("cmdAbout", kAbout, [this] { cmdAbout_Click(); });
}

void frmMain::connectHandlers()
{
    for (std::size_t Index = 0; Index < m_rows.size(); ++Index) {
        m_rows[Index].entry.setKeyPressHandler(
            [this, Index](std::int16_t& KeyAscii) { txtEingabe_KeyPress(Index, KeyAscii); });
        m_rows[Index].button.setClickHandler([this, Index] { cmdBerechne_Click(Index); });
    }
    cmbLüfter.setClickHandler([this] { cmbLüfter_Click(); });
}

void frmMain::frmMain_Load()
{
    int position = 0;
    for (const auto& fan : presets::kFanPresets)
        cmbLüfter.insertItem(position++, fan.listText);
    // The prompt stays until a pick.
    cmbLüfter.setText(kLüfterPrompt);
}

void frmMain::txtEingabe_KeyPress(std::size_t Index, std::int16_t& KeyAscii)
{
    // Enter converts the row as its Berechne does; the filter then discards the character.
    if (KeyAscii == kEnterKey)
        cmdBerechne_Click(Index);
    KeyAscii = conversion::filterEntryKey(KeyAscii, m_decimalKey);
}

void frmMain::cmdBerechne_Click(std::size_t Index)
{
    if (convert(Index))
        announceResults(Index, Index + 1);
}

void frmMain::cmbLüfter_Click()
{
    const presets::FanPreset* fan = presets::findPreset(cmbLüfter.text());
    if (!fan)
        return;
    // The maker's values are German number texts; written in the user's format they read
    // as the same values wherever the program runs. Every entry first, then each row's
    // conversion, top to bottom, as if its button had been pressed. A row that the fans have
    // no value for (one that a build adds) keeps its entry.
    const std::size_t filled = std::min(m_rows.size(), fan->values.size());
    for (std::size_t row = 0; row < filled; ++row)
        TextBoxText(m_rows[row].entry)
            .setText(conversion::localNumberText(fan->values[row], m_format));
    bool converted = true;
    for (std::size_t row = 0; row < filled; ++row)
        converted = convert(row) && converted;
    if (converted)
        announceResults(0, filled);
}

void frmMain::cmdBeenden_Click()
{
    m_window.close();
}

void frmMain::cmdAbout_Click()
{
    toolkit::showMessage(&m_window, kAboutPrompt, kAboutTitle, toolkit::MessageIcon::Information);
}

bool frmMain::convert(std::size_t row)
{
    RowControls& controls = m_rows[row];
    TextBoxText entryText(controls.entry);
    TextBoxText resultText(controls.result);
    const auto failure =
        conversion::convertRow(entryText, resultText, m_table[row].factor, m_format, m_values);
    if (failure == conversion::ReadError::None)
        return true;

    const std::string prompt =
        failure == conversion::ReadError::Overflow
            ? withExample(
                  withExample(kOutOfRange, conversion::groupedWholeText(
                                               std::numeric_limits<std::int32_t>::min(), m_format)),
                  conversion::groupedWholeText(std::numeric_limits<std::int32_t>::max(), m_format))
            : withExample(kNotANumber, conversion::localNumberText("32,4", m_format));
    toolkit::showMessage(&m_window, prompt, kWarningTitle, toolkit::MessageIcon::Warning);
    controls.entry.setFocus();
    return false;
}

void frmMain::announceResults(std::size_t first, std::size_t end)
{
    std::string said;
    for (std::size_t row = first; row < end; ++row) {
        if (!said.empty())
            said += ", ";
        said.append(m_rows[row].result.text()).append(" ").append(m_table[row].resultUnit);
    }
    m_window.announce(said);
}

} // namespace shell
