#pragma once

#include "conversion/conversion_row.h"
#include "conversion/number_text.h"
#include "toolkit/controls.h"
#include "toolkit/window.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace shell {

// The program's one window: the heading, the CFM row and the m³/h row, the fan list and the
// menu. Everything the program does happens in the handlers below, in the order the user
// meets them.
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
    // One line of the table of conversion rows (frm_main.cpp): the row's names, texts, place,
    // factor and which of a fan's values it takes.
    struct Row;
    static const Row kRows[];
    // Where the rows that the handlers name stand in the table.
    static constexpr std::size_t kCfmRow = 0;
    static constexpr std::size_t kKubikRow = 1;

    // The controls of one row, made from its line of the table.
    struct RowControls {
        toolkit::Label& label;
        toolkit::TextBox& entry;
        toolkit::TextBox& result;
        toolkit::CommandButton& button;
    };
    using Rows = std::vector<RowControls>;

    static int lastRowTop() noexcept;
    Rows createRows();
    RowControls createRow(const Row& row);
    void createMenu();
    void connectHandlers();

    void frmMain_Load();
    void txtCFM_KeyPress(std::int16_t& KeyAscii);
    void txtKubik_KeyPress(std::int16_t& KeyAscii);
    void cmdCFM_Click();
    void cmdKubik_Click();
    void cmbLüfter_Click();
    void cmdBeenden_Click();
    void cmdAbout_Click();

    // Runs one row's conversion and tells the user when the entry cannot be converted;
    // false then.
    bool convert(std::size_t row);
    // Tells a screen reader the rows' results with their units, where the focus is: a result
    // box without the focus is not read out when it changes.
    void announceResults(std::initializer_list<std::size_t> rows);

    const conversion::NumberFormat m_format;
    // The decimal separator that the entry boxes let through: the user's.
    const std::int16_t m_decimalKey;
    conversion::WorkingValues m_values;

    toolkit::Window m_window;
    toolkit::Label& lblMain;
    Rows m_rows;
    toolkit::Label& lblCFM = m_rows[kCfmRow].label;
    toolkit::TextBox& txtCFM = m_rows[kCfmRow].entry;
    toolkit::TextBox& txtCFM2 = m_rows[kCfmRow].result;
    toolkit::CommandButton& cmdCFM = m_rows[kCfmRow].button;
    toolkit::Label& lblKubik = m_rows[kKubikRow].label;
    toolkit::TextBox& txtKubik = m_rows[kKubikRow].entry;
    toolkit::TextBox& txtKubik2 = m_rows[kKubikRow].result;
    toolkit::CommandButton& cmdKubik = m_rows[kKubikRow].button;
    toolkit::Label& lblInfo;
    toolkit::Label& lblWerte;
    toolkit::ComboBox& cmbLüfter;
    toolkit::Label& lblInfo2;
};

} // namespace shell
