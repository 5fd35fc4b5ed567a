#pragma once

namespace toolkit::qt {

// Qt's own words, on stderr in English, where the program has its German ones. Installed before
// Qt's application object is made, this handles each message of Qt's for the rest of the run:
// - a platform plugin that Qt cannot load, and then none left: one German line naming them,
//   and the program ends (status 1);
// - a thread that Qt cannot start while it starts, which would have it wait for that thread
//   forever: one German line, and the program ends;
// - the X server gone away under Qt: see LostDisplay;
// - Qt's switch of a locale that is not UTF-8, and the runtime folder that it was kept from
//   making (spareRuntimeFolder()): kept off stderr, as nothing the user must do;
// - every other message goes to Qt's handler; while the platform plugin starts they are held,
//   since a plugin that finds no screen would name it in English several times before
//   aborting, and passed on by platformStarted().
class QtMessages {
public:
    static void install() noexcept;
    // Passes on what Qt said while it started, once its plugin is known to have a screen.
    static void platformStarted();
};

} // namespace toolkit::qt
