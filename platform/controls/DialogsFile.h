// The class library's open and save dialogs: a plain modal form over the
// file system with a folder list, a file list, a name edit and a filter
// combo box. Paths come from the user; they are only ever handed to
// std::filesystem, never to a shell, and a folder that cannot be read or a
// link that leads nowhere shows as an empty or missing entry instead of an
// error.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Types.h"

namespace kx {

class TForm;

enum TOpenOption { ofOverwritePrompt, ofHideReadOnly, ofFileMustExist };
KX_ENUM(TOpenOption, ofOverwritePrompt, ofHideReadOnly, ofFileMustExist);
using TOpenOptions = TSet<TOpenOption>;

// True when Name matches one of the masks, separated by ";" ("*" any run,
// "?" one character, letters without regard to case); "*.*" matches every
// name, also one without a dot.
bool MatchesFileMask(const String& Name, const String& Masks);

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);

    // Runs the dialog; true when a name was accepted, which FileName then
    // holds in full and FilterIndex shows the filter in use. Cancelling
    // changes nothing.
    virtual bool Execute();

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    // Pairs of description and masks: "Text files|*.txt|All|*.*".
    const String& Filter() const { return FFilter; }
    void SetFilter(const String& Value) { FFilter = Value; }
    // 1-based; a value outside the filter's pairs selects the first.
    Integer FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(Integer Value) { FFilterIndex = Value; }
    const String& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& Value) { FInitialDir = Value; }
    // Added, after a dot, to an accepted name that has no extension.
    const String& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
    // The dialog never shows a read-only box, with or without ofHideReadOnly.
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    // The form of the run in progress; null between runs.
    TForm* Form() const { return FForm; }

protected:
    virtual bool SaveMode() const { return false; }

private:
    String FFileName, FFilter, FInitialDir, FDefaultExt;
    Integer FFilterIndex = 1;
    TOpenOptions FOptions{ofHideReadOnly};
    TForm* FForm = nullptr;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool SaveMode() const override { return true; }
};

} // namespace kx
