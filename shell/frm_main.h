#pragma once

#include "conversion/conversion_row.h"
#include "conversion/number_text.h"

#include <QMainWindow>

#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace toolkit {
class ComboBox;
class CommandButton;
class TextBox;
} // namespace toolkit

class QIcon;

namespace shell {

// One line of the window's table of conversion rows: names, texts, place and factor
// (frm_main.cpp).
struct RowSpec;

// The calculator picture at 32 x 32 and, for high-DPI title bars, at 64 x 64.
QIcon programIcon();

// The program's one window: the heading, the CFM row and the m³/h row, the fan list and the
// menu. Everything the program does happens in the handlers below, in the order the user
// meets them.
class frmMain : public QMainWindow {
public:
    // The window reads and writes its number texts in the given regional format.
    explicit frmMain(conversion::NumberFormat format, QWidget* parent = nullptr);
    ~frmMain() override;

private:
    // One conversion row as the window built it: txtCFM, txtCFM2 and cmdCFM with the factor
    // from CFM to m³/h, or txtKubik, txtKubik2 and cmdKubik with the factor back.
    struct Row {
        const RowSpec* spec = nullptr;
        toolkit::TextBox* entry = nullptr;
        toolkit::TextBox* result = nullptr;
        toolkit::CommandButton* button = nullptr;
    };

    void createControls();
    Row createRow(const RowSpec& spec);
    void createMenu();

    void frmMain_Load();
    // The key-press handler of every row's entry box (txtCFM, txtKubik): the entry filter.
    void txtEntry_KeyPress(std::int16_t& KeyAscii);
    // The click handler of every row's "Berechne" button (cmdCFM, cmdKubik): converts the row
    // and tells the user when its entry cannot be converted.
    void cmdBerechne_Click(const Row& row);
    void cmbLüfter_Click();
    void cmdBeenden_Click();
    void cmdAbout_Click();

    QWidget* client = nullptr;
    QLabel* lblMain = nullptr;
    // The conversion rows, top to bottom.
    std::vector<Row> m_rows;
    QLabel* lblInfo = nullptr;
    QLabel* lblWerte = nullptr;
    toolkit::ComboBox* cmbLüfter = nullptr;
    QLabel* lblInfo2 = nullptr;

    QMenu* cmdDatei = nullptr;
    QAction* cmdBeenden = nullptr;
    QMenu* cmdFrage = nullptr;
    QAction* cmdAbout = nullptr;

    const conversion::NumberFormat m_format;
    // The decimal separator that the entry boxes let through: the user's.
    const std::int16_t m_decimalKey;
    conversion::WorkingValues m_values;
};

} // namespace shell
