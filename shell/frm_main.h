#pragma once

#include "conversion/conversion_row.h"
#include "conversion/number_text.h"

#include <QMainWindow>

#include <cstdint>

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
    // One line of the table of conversion rows (frm_main.cpp): the row's controls, texts,
    // place, handlers and which of a fan's values it takes.
    struct Row;
    static const Row kRows[];

    void createControls();
    void createRow(const Row& row);
    void createMenu();

    void frmMain_Load();
    void txtCFM_KeyPress(std::int16_t& KeyAscii);
    void txtKubik_KeyPress(std::int16_t& KeyAscii);
    void cmdCFM_Click();
    void cmdKubik_Click();
    void cmbLüfter_Click();
    void cmdBeenden_Click();
    void cmdAbout_Click();

    // Runs one row's conversion and tells the user when the entry cannot be converted.
    void convert(toolkit::TextBox* entry, toolkit::TextBox* result, double factor);

    QWidget* client = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* lblCFM = nullptr;
    toolkit::TextBox* txtCFM = nullptr;
    toolkit::TextBox* txtCFM2 = nullptr;
    toolkit::CommandButton* cmdCFM = nullptr;
    QLabel* lblKubik = nullptr;
    toolkit::TextBox* txtKubik = nullptr;
    toolkit::TextBox* txtKubik2 = nullptr;
    toolkit::CommandButton* cmdKubik = nullptr;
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
