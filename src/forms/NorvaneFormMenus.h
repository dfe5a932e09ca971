// A skinned form's menu mode as its skinner keeps it: whether one of its
// skinned menus is open, whether its main menu (the frame's items or the
// main menu bar) has the keyboard, whether the last key was taken as a short
// cut, and which frame object is opening its own menu right now. The
// skinner opens and closes the menus and raises the events; this part keeps
// the mode straight, and each change answers whether it was one, so an
// event fires once per change.
#pragma once

namespace kx {

class TkxActiveSkinObject;

class TkxFormMenus {
public:
    bool MenuOpen() const { return FMenuOpen; }
    bool InMainMenu() const { return FInMainMenu; }
    // Either mode: the form's keys belong to its menus.
    bool Engaged() const { return FMenuOpen || FInMainMenu; }

    // True when the menu was not open (or was) before.
    bool Open() { return change(FMenuOpen, true); }
    bool Close() { return change(FMenuOpen, false); }
    bool EnterMainMenu() { return change(FInMainMenu, true); }
    bool LeaveMainMenu() { return change(FInMainMenu, false); }

    // Carries one key's answer into the next short-cut check only.
    bool ShortCutTaken() const { return FShortCutTaken; }
    void TakeShortCut(bool Value) { FShortCutTaken = Value; }

    // Closing the menu before it must leave this object down: it is the one
    // whose menu opens now.
    TkxActiveSkinObject* Opener() const { return FOpener; }
    void SetOpener(TkxActiveSkinObject* Object) { FOpener = Object; }

private:
    static bool change(bool& Flag, bool Value) {
        if (Flag == Value) return false;
        Flag = Value;
        return true;
    }

    bool FMenuOpen = false;
    bool FInMainMenu = false;
    bool FShortCutTaken = false;
    TkxActiveSkinObject* FOpener = nullptr;
};

} // namespace kx
