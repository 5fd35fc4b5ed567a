#pragma once

// What the program assumes of Qt's inner workings, which Qt documents nowhere: names, texts
// and behaviour that a new Qt may change. Each was checked on Qt 6.4 (Debian 12) and Qt 6.8
// (Debian 13), and each has a test that fails when it no longer holds
// (tests/toolkit/qt/qt_assumptions_test.cpp). Code that relies on one of them names it from
// here.

#include <QString>
#include <QtGlobal>

namespace toolkit::qt::assumed {

// The X11 plugin receives the clipboard owner's answers in a top-level window of its own,
// titled so (_NET_WM_NAME); the paste's deadline answers in its place. Qt 6.4, 6.8.
inline constexpr char kClipboardRequestorTitle[] = "Qt Clipboard Requestor Window";

// The line edit's context menu names its paste entry QLineEdit::tr(kPasteEntry), followed by
// a tab and its shortcut. Qt 6.4, 6.8.
inline constexpr char kPasteEntry[] = "&Paste";
QString pasteEntryText();

// Before Qt 6.8 the accessibility bridge sends a changed description to the accessibility bus
// with the object in place of the text; from 6.8 on with the text (checked on 6.4 and 6.8).
inline constexpr bool kBridgeSendsDescriptionText = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// Qt's English messages, by which the start recognises what happened. Qt 6.4, 6.8.
namespace messages {

// "Could not load the Qt platform plugin "xcb" in "" even though it was found." and
// "Could not find the Qt platform plugin "nichts" in """: the plugin's name, else empty.
QString unloadedPlugin(const QString& message);
// The fatal message after the last platform plugin failed.
bool isNoPluginLeft(const QString& message);
// QThread::start's warning where the C library starts no thread; Qt's D-Bus connection then
// waits for its thread for good (6.8 opens the session bus while it makes its X11 plugin).
bool isThreadNotStarted(const QString& message);
// The X11 plugin's last words when its server went away.
bool isX11ConnectionBroken(const QString& message);
// QStandardPaths' words on the runtime folder: XDG_RUNTIME_DIR unset or unfit, the folder
// that it makes instead, or fails to make.
bool isRuntimeFolderWarning(const QString& message);
// Qt 6.8's four lines on switching a locale that is not UTF-8 to one that is ("Detected
// locale "C" with character encoding ..."); 6.4 says nothing then.
bool isLocaleSwitch(const QString& message);

} // namespace messages

} // namespace toolkit::qt::assumed
