// What a skinned class holds of its skin: the skin data it is linked to,
// the name of its record in that skin, and the free notification that
// clears the link when the skin data is freed first. The record and the
// pictures are reached through the link, so that every class takes them by
// the same rules.
#pragma once

#include "platform/classes/Component.h"
#include "skindata/SkinData.h"

namespace kx {

// The control record named Name in SD when it is of class R (or derives
// from it); null without a skin, in an empty skin, for a missing name and
// for a record of another class.
Integer SkinRecordIndex(const TkxSkinData* SD, const String& Name);
template <class R>
R* SkinRecordAs(const TkxSkinData* SD, Integer Index) {
    if (!SD || Index < 0 || Index >= static_cast<Integer>(SD->CtrlList.size())) return nullptr;
    return dynamic_cast<R*>(SD->CtrlList[size_t(Index)].get());
}
template <class R>
R* SkinRecord(const TkxSkinData* SD, const String& Name) {
    return SkinRecordAs<R>(SD, SkinRecordIndex(SD, Name));
}
// The same for the object records (menu items, caption tabs, frame objects).
template <class R>
R* SkinObjectRecord(const TkxSkinData* SD, const String& Name) {
    if (!SD || SD->Empty) return nullptr;
    const Integer i = SD->GetIndex(Name);
    if (i < 0 || i >= static_cast<Integer>(SD->ObjectList.size())) return nullptr;
    return dynamic_cast<R*>(SD->ObjectList[size_t(i)].get());
}

// The additional picture at Index of SD to draw from: null without a skin,
// for an index out of range and for a picture that holds no pixels (a
// picture entry without a file), so that a caller draws its built-in look
// instead of a blank.
TBitmap* SkinDataPicture(const TkxSkinData* SD, Integer Index);
// The picture as the skin stores it, empty or not. The skinned controls'
// images take this one: for an empty picture their builders still size the
// image and clear it, which a missing picture does not, and a control then
// shows that cleared image rather than its built-in look.
TBitmap* SkinDataStoredPicture(const TkxSkinData* SD, Integer Index);

class TkxSkinDataLink {
public:
    // When a new link asks its owner to re-skin. Most classes wait for a
    // skin with content and leave the designer alone (WhenSkinned); the
    // windowless labels re-skin for every skin they are given, empty or
    // designed (WhenGiven); the splitter, the bars and the bevel re-skin on
    // every call, a cleared link included, because that is where a built-in
    // look takes its colours or a splitter its default thickness (Always).
    enum class TReSkin { WhenSkinned, WhenGiven, Always };

    // Owner is the component that hears of the skin data being freed: its
    // Notification passes the news on to Notify.
    explicit TkxSkinDataLink(TComponent* Owner, String Name = String(), TReSkin Rule = TReSkin::WhenSkinned)
        : FOwner(Owner), FRule(Rule), Name(std::move(Name)) {}
    TkxSkinDataLink(const TkxSkinDataLink&) = delete;
    TkxSkinDataLink& operator=(const TkxSkinDataLink&) = delete;

    TkxSkinData* SkinData() const { return FSD; }
    // The link reads as the skin data it holds.
    operator TkxSkinData*() const { return FSD; }
    TkxSkinData* operator->() const { return FSD; }

    // Points the link at Value and moves the owner's free notification to
    // it. The answer is the owner's re-skin rule: true when the owner is to
    // re-read its record and repaint now. By WhenSkinned that is when it is
    // not being designed and Value is a skin with content (an empty one
    // tells its controls once it is loaded) or the link was dropped.
    bool Set(TkxSkinData* Value);
    // Two links of one owner: the owner hears of a skin data once, so a link
    // letting go of a skin the other still holds leaves the notice on it.
    void ShareNoticeWith(TkxSkinDataLink& Other) {
        FSibling = &Other;
        Other.FSibling = this;
    }
    // True when AComponent was the linked skin data being freed: the link
    // is then clear, and the owner drops what it took from the skin.
    bool Notify(TComponent* AComponent, TOperation Operation);
    // Notify for an owner that copies its look out of the record: true when
    // the link was cleared and the owner, not going away itself, is to
    // re-skin into its built-in look now.
    bool NotifyReSkin(TComponent* AComponent, TOperation Operation);
    // Whether a skinned owner (the WhenSkinned rule) re-skins now from the
    // skin it links.
    bool ReSkinDue() const;

    // The position of the record named Name, -1 without one.
    Integer Index() const { return SkinRecordIndex(FSD, Name); }
    template <class R>
    R* Record() const {
        return SkinRecord<R>(FSD, Name);
    }
    template <class R>
    R* Record(const String& AName) const {
        return SkinRecord<R>(FSD, AName);
    }
    template <class R>
    R* ObjectRecord(const String& AName) const {
        return SkinObjectRecord<R>(FSD, AName);
    }
    TBitmap* Picture(Integer Index) const { return SkinDataPicture(FSD, Index); }
    TBitmap* StoredPicture(Integer Index) const { return SkinDataStoredPicture(FSD, Index); }

private:
    TComponent* FOwner;
    TReSkin FRule;
    TkxSkinData* FSD = nullptr;
    const TkxSkinDataLink* FSibling = nullptr;

public:
    // The name of the owner's record in the skin (SkinDataName).
    String Name;
};

} // namespace kx
