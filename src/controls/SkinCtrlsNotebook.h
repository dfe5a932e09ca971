// The notebook: a stack of skinned pages of which one fills the notebook,
// reached through a string list of their captions; in buttons mode a page
// button per page, those up to the active page at the top, the rest at the
// bottom.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/StringList.h"
#include "controls/SkinCtrlsPanel.h"

namespace kx {

class TkxSkinNotebook;

class TkxSkinPage : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinPage, TkxSkinPanel)

    explicit TkxSkinPage(TComponent* AOwner);
    ~TkxSkinPage() override;
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    void ReadState(TReader& Reader) override;

protected:
    void WMNCHitTest(TMessage& Message);

    Integer FImageIndex = -1;
};

// The string view of a notebook's pages: the strings are the captions.
class TkxPageAccess : public TStrings {
public:
    TkxPageAccess(std::vector<TkxSkinPage*>* APageList, TkxSkinNotebook* ANotebook)
        : PageList(APageList), Notebook(ANotebook) {}

    Integer GetCount() const override { return static_cast<Integer>(PageList->size()); }
    String Get(Integer Index) const override;
    void Put(Integer Index, const String& S) override;
    TObject* GetObject(Integer Index) const override;
    Integer Add(const String& S) override;
    void Insert(Integer Index, const String& S) override;
    void Clear() override;
    void Delete(Integer Index) override;
    void Move(Integer CurIndex, Integer NewIndex) override;

    std::vector<TkxSkinPage*>* PageList;
    TkxSkinNotebook* Notebook;

protected:
    void SetUpdateState(bool) override {}

private:
    TkxSkinPage* Page(Integer Index) const;
};

class TkxPageButton : public TkxSkinSpeedButton {
    KX_MESSAGE_MAP(TkxPageButton, TkxSkinSpeedButton)

    TkxPageButton(TComponent* AOwner, TkxSkinNotebook* ANoteBook, Integer APageIndex);
    Integer PageIndex() const { return FPageIndex; }
    void ButtonClick() override;

    Integer FPageIndex;
    TkxSkinNotebook* FNoteBook;
};

class TkxSkinNotebook : public TkxSkinPanel {
    KX_MESSAGE_MAP(TkxSkinNotebook, TkxSkinPanel)

    explicit TkxSkinNotebook(TComponent* AOwner);
    ~TkxSkinNotebook() override;

    String GetActivePage() const;
    String ActivePage() const { return GetActivePage(); }
    void SetActivePage(const String& Value);
    Integer PageIndex() const { return FPageIndex; }
    void SetPageIndex(Integer Value);
    TStrings* Pages() const { return FAccess.get(); }
    void SetPages(TStrings* Value);
    bool ButtonsMode() const { return FButtonsMode; }
    void SetButtonsMode(bool Value);
    const String& ButtonSkinDataName() const { return FButtonSkinDataName; }
    void SetButtonSkinDataName(const String& Value) { FButtonSkinDataName = Value; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

    Integer PageCount() const { return static_cast<Integer>(FPageList.size()); }
    TkxSkinPage* Page(Integer Index) const;
    Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }
    TkxPageButton* Button(Integer Index) const { return FButtons.at(size_t(Index)); }

    void UpdateButtons();
    void UpdateButton(Integer APageIndex, const String& ACaption);
    void ClearButtons();
    void ShowControl(TControl* AControl);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ReadState(TReader& Reader) override;
    void Loaded() override;
    TComponent* GetChildOwner() override { return this; }
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TNotifyEvent OnPageChanged;

protected:
    friend class TkxPageAccess;
    friend class TkxSkinPage;
    void CreateParams(TCreateParams& Params) override;
    // The page shown at Index: in front, the notebook's skin, visible and
    // filling the notebook.
    void ShowPage(Integer Index);
    // A page the string view adds: owner and parent the notebook.
    TkxSkinPage* NewPage(const String& Caption);
    // The active page follows a change of the list; PageIndex and the page
    // shown stay in step.
    void PagesChanged(TkxSkinPage* Active);

    std::unique_ptr<TkxPageAccess> FAccess;
    Integer FPageIndex = -1;
    bool FButtonsMode = false;
    std::vector<TkxPageButton*> FButtons;
    TCustomImageList* FImages = nullptr;
    String FButtonSkinDataName = "toolbutton";
    std::vector<TkxSkinPage*> FPageList;
};

// For every page, with its alignment suspended, its window made.
void NotebookHandlesNeeded(TkxSkinNotebook* Notebook);

} // namespace kx
