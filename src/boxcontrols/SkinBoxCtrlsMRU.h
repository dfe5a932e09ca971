// Two small variants of the skinned combo box: one that keeps its most
// recently used texts at the top, and one whose items carry an indent and
// images of the combo box's image list.
#pragma once

#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "platform/classes/Collection.h"

namespace kx {

class TkxSkinMRUComboBox : public TkxSkinComboBox {
public:
    using TkxSkinComboBox::TkxSkinComboBox;
    // Value goes to the top: moved there when listed, inserted otherwise.
    void AddMRUItem(const String& Value);
};

class TkxSkinComboBoxEx;

// One item of the image combo box; its caption is mirrored by the combo
// box's string at the same index.
class TkxComboExItem : public TCollectionItem {
public:
    explicit TkxComboExItem(TCollection* Collection);
    void Assign(TPersistent* Source) override;
    void SetIndex(Integer Value) override;

    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value);
    Integer Indent() const { return FIndent; }
    void SetIndent(Integer Value) { FIndent = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer Value) { FImageIndex = Value; }
    Integer SelectedImageIndex() const { return FSelectedImageIndex; }
    virtual void SetSelectedImageIndex(Integer Value) { FSelectedImageIndex = Value; }
    void* Data() const { return FData; }
    virtual void SetData(void* Value) { FData = Value; }

private:
    TkxSkinComboBoxEx* combo() const;
    Integer FImageIndex = -1;
    Integer FSelectedImageIndex = -1;
    // -1: no indent.
    Integer FIndent = -1;
    String FCaption;
    void* FData = nullptr;
};

class TkxComboExItems : public TCollectionOf<TkxComboExItem> {
public:
    explicit TkxComboExItems(TkxSkinComboBoxEx* AComboBoxEx);
    // These keep the combo box's strings in step; the streaming system's
    // own adds do not, and Loaded rebuilds the strings after it.
    TkxComboExItem* Add();
    TkxComboExItem* Insert(Integer Index);
    void Delete(Integer Index);
    void Clear();
    void SetItem(Integer Index, TkxComboExItem* Value);
    TkxSkinComboBoxEx* ComboBoxEx() const { return FComboBoxEx; }
    bool FInserting = false;

private:
    TkxSkinComboBoxEx* FComboBoxEx;
};

// On the published combo box, whose properties it publishes too.
class TkxSkinComboBoxEx : public TkxSkinComboBox {
public:
    explicit TkxSkinComboBoxEx(TComponent* AOwner);
    ~TkxSkinComboBoxEx() override;

    TkxComboExItems* ItemsEx() const { return FItemsEx.get(); }
    void SetItemsEx(TkxComboExItems* Value) {
        if (Value) FItemsEx->Assign(Value);
    }
    void ClearItemsEx() { FItemsEx->Clear(); }
    // The strings again from the captions, in order.
    void LoadItems();
    void Loaded() override;

    // Where the drop-down's item Index starts its image or text in R.
    Integer ItemIndent(Integer Index) const;
    void DrawItem(TCanvas* C, Integer Index, const TRect& R);
    void ComboDrawItem(TCanvas* C, Integer Index, const TRect& R);

private:
    void drawImageAndText(TCanvas* C, Integer Index, const TRect& R, Integer X, Integer Image);
    std::unique_ptr<TkxComboExItems> FItemsEx;
};

} // namespace kx
