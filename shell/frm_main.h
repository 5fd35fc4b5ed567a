#pragma once

#include "conversion/conversion_row.h"
#include "conversion/number_text.h"
#include "toolkit/controls.h"
#include "toolkit/window.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace shell {

// The program's one window: the heading, the conversion rows (CFM to m³/h, m³/h to CFM), the
// fan list and the menu. Everything the program does happens in the handlers below, in the order
// the user meets them.
class frmMain {
public:
    // One line of a table of conversion rows: the row's names, texts, place and factor.
    // Everything of a row comes from its line: its controls, their handlers, tab stops and
    // screen-reader names, and which of a fan's values it takes (its place). A row's controls
    // are named, labelled and placed alike; what a screen reader says of them tells the rows
    // apart where their visible texts do not.
    struct Row {
        // Names the controls: "CFM" gives lblCFM, txtCFM, the result box txtCFM2 and cmdCFM.
        const char* name;
        const char* caption; // of the label
        int top;             // of the boxes and the button, in twips; the label stands above
        double factor;       // from the entry's unit to the result's
        // What a screen reader says: the entry box's name and description, the result box's
        // name and the button's description (its caption is its name).
        const char* entryName;
        const char* entryDescription;
        const char* resultName;
        const char* buttonDescription;
        // The result's unit, which a screen reader says behind the result: "70 m³/h".
        const char* resultUnit;
    };
    // The program's rows, top to bottom (CFM to m³/h, m³/h to CFM); a fan's values
    // (presets::FanPreset::values) are in the same order.
    static const std::span<const Row> kRows;

    // The window reads and writes its number texts in the given regional format, with the rows
    // of the table given, top to bottom.
    explicit frmMain(conversion::NumberFormat format, std::span<const Row> rows = kRows);
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // The window on its toolkit, for the program to show and for tests to drive.
    toolkit::Window& window() noexcept { return m_window; }

private:
    // The controls of one row, made from its line of the table.
    struct RowControls {
        toolkit::Label& label;
        toolkit::TextBox& entry;
        toolkit::TextBox& result;
        toolkit::CommandButton& button;
    };
    using Rows = std::vector<RowControls>;

    int lastRowTop() const noexcept;
    int clientHeight() const noexcept;
    Rows createRows();
    RowControls createRow(const Row& row);
    void setTabOrder();
    void createMenu();
    void connectHandlers();

    // The handlers. A row's entry box and button share one handler with the other rows', told
    // the row by its place in the table (Index): txtCFM is txtEingabe 0, cmdKubik cmdBerechne 1.
    void frmMain_Load();
    void txtEingabe_KeyPress(std::size_t Index, std::int16_t& KeyAscii);
    void cmdBerechne_Click(std::size_t Index);
    void cmbLüfter_Click();
    void cmdBeenden_Click();
    void cmdAbout_Click();

    // Runs one row's conversion and tells the user when the entry cannot be converted;
    // false then.
    bool convert(std::size_t row);
    // Tells a screen reader the results of the rows from first up to end, with their units,
    // where the focus is: a result box without the focus is not read out when it changes.
    void announceResults(std::size_t first, std::size_t end);

    const conversion::NumberFormat m_format;
    // The decimal separator that the entry boxes let through: the user's.
    const std::int16_t m_decimalKey;
    const std::span<const Row> m_table; // the rows' lines, top to bottom
    conversion::WorkingValues m_values;

    toolkit::Window m_window;
    toolkit::Label& lblMain;
    Rows m_rows; // lblCFM, txtCFM, txtCFM2, cmdCFM; lblKubik, txtKubik, ...
    toolkit::Label& lblInfo;
    toolkit::Label& lblWerte;
    toolkit::ComboBox& cmbLüfter;
    toolkit::Label& lblInfo2;
};

} // namespace shell
