#pragma once

#include "conversion/conversion_row.h"
#include "conversion/number_text.h"
#include "toolkit/controls.h"
#include "toolkit/window.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shell {

// The program's one window: the heading, the conversion rows (CFM to m³/h, m³/h to CFM), the
// fan list and the menu. Everything the program does happens in the handlers below, in the order
// the user meets them.
class frmMain {
public:
    // The window reads and writes its number texts in the given regional format.
    explicit frmMain(conversion::NumberFormat format);
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // The window on its toolkit, for the program to show and for tests to drive.
    toolkit::Window& window() noexcept { return m_window; }

private:
    // One line of the table of conversion rows (frm_main.cpp): the row's names, texts, place
    // and factor. Everything of a row comes from its line: its controls, their handlers, tab
    // stops and screen-reader names, and which of a fan's values it takes (its place).
    struct Row;
    static const Row kRows[];

    // The controls of one row, made from its line of the table.
    struct RowControls {
        toolkit::Label& label;
        toolkit::TextBox& entry;
        toolkit::TextBox& result;
        toolkit::CommandButton& button;
    };
    using Rows = std::vector<RowControls>;

    static int lastRowTop() noexcept;
    static int clientHeight() noexcept;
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
