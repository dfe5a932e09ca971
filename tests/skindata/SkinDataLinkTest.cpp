#include <gtest/gtest.h>

#include "skindata/SkinDataLink.h"
#include "skindata/SkinDataRecordsAll.h"

namespace kx {
namespace {

// A component that holds a link and counts the re-skins the link's rule asks
// for, as every skinned class does in SetSkinData and Notification.
class TLinkOwner : public TComponent {
public:
    explicit TLinkOwner(TComponent* AOwner, TkxSkinDataLink::TReSkin Rule = TkxSkinDataLink::TReSkin::WhenSkinned)
        : TComponent(AOwner), Link(this, "button", Rule) {}
    void SetSkinData(TkxSkinData* Value) {
        if (Link.Set(Value)) ++ReSkins;
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Link.Notify(AComponent, Operation)) ++Dropped;
    }
    TkxSkinDataLink Link;
    Integer ReSkins = 0;
    Integer Dropped = 0;
};

// A skin with content: a button and a panel record, and three additional
// pictures of which the middle one holds no pixels.
void FillSkin(TkxSkinData& SD) {
    SD.CtrlList.push_back(std::make_unique<TkxDataSkinButtonControl>("button"));
    SD.CtrlList.push_back(std::make_unique<TkxDataSkinPanelControl>("panel"));
    for (Integer size : {4, 0, 6}) {
        auto b = std::make_unique<TBitmap>();
        b->SetSize(size, size);
        SD.FActivePictures.push_back(std::move(b));
    }
    SD.Empty = false;
}

TEST(SkinDataLink, FreeingTheSkinDataClearsTheLinkOfAnOwnerOfAnotherForm) {
    auto sd = std::make_unique<TkxSkinData>(nullptr);
    TLinkOwner owner(nullptr);
    owner.SetSkinData(sd.get());
    EXPECT_EQ(owner.Link.SkinData(), sd.get());
    sd.reset();
    EXPECT_EQ(owner.Link.SkinData(), nullptr);
    EXPECT_EQ(owner.Dropped, 1);
    // Another component going away is none of the link's business.
    TLinkOwner other(nullptr);
    EXPECT_FALSE(owner.Link.Notify(&other, opRemove));
}

TEST(SkinDataLink, AReplacedSkinNoLongerTellsTheOwner) {
    auto first = std::make_unique<TkxSkinData>(nullptr);
    auto second = std::make_unique<TkxSkinData>(nullptr);
    TLinkOwner owner(nullptr);
    owner.SetSkinData(first.get());
    owner.SetSkinData(second.get());
    first.reset();
    EXPECT_EQ(owner.Dropped, 0);
    EXPECT_EQ(owner.Link.SkinData(), second.get());
    second.reset();
    EXPECT_EQ(owner.Dropped, 1);
}

TEST(SkinDataLink, OwnerFreedBeforeTheSkinDataLeavesNoDanglingSubscriber) {
    TkxSkinData sd(nullptr);
    {
        TLinkOwner owner(nullptr);
        owner.SetSkinData(&sd);
    }
    // Freeing the skin data at the end of the test must not reach the freed
    // owner: the sanitizer build catches the use after free.
    EXPECT_TRUE(sd.ComponentState().Contains(csFreeNotification));
}

// The re-skin rule: a skin with content re-skins at once (again when set
// again), an empty skin waits for its load, dropping the skin re-skins
// into the built-in look, and a designed owner never re-skins from here.
TEST(SkinDataLink, ReSkinRule) {
    TkxSkinData loaded(nullptr), empty(nullptr);
    FillSkin(loaded);
    const struct {
        bool Designing;
        TkxSkinData* From;
        TkxSkinData* To;
        bool ReSkin;
    } cases[] = {
        {false, nullptr, &loaded, true},  {false, &loaded, &loaded, true}, {false, nullptr, &empty, false},
        {false, &loaded, &empty, false},  {false, &loaded, nullptr, true}, {false, nullptr, nullptr, false},
        {true, nullptr, &loaded, false},  {true, &loaded, nullptr, false},
    };
    for (const auto& c : cases) {
        TLinkOwner owner(nullptr);
        owner.Link.Set(c.From);
        owner.SetDesigning(c.Designing);
        EXPECT_EQ(owner.Link.Set(c.To), c.ReSkin)
            << "designing " << c.Designing << " from " << c.From << " to " << c.To;
        EXPECT_EQ(owner.Link.SkinData(), c.To);
    }
}

// The two other rules: one that re-skins for every skin given, empty or
// designed, but not for a cleared link, and one that re-skins on every call.
TEST(SkinDataLink, ReSkinRulesOfTheLabelsAndOfTheSplittersBarsAndBevel) {
    using R = TkxSkinDataLink::TReSkin;
    TkxSkinData loaded(nullptr), empty(nullptr);
    FillSkin(loaded);
    const struct {
        R Rule;
        bool Designing;
        TkxSkinData* From;
        TkxSkinData* To;
        bool ReSkin;
    } cases[] = {
        {R::WhenGiven, false, nullptr, &loaded, true}, {R::WhenGiven, false, nullptr, &empty, true},
        {R::WhenGiven, true, nullptr, &loaded, true},  {R::WhenGiven, false, &loaded, nullptr, false},
        {R::WhenGiven, false, nullptr, nullptr, false}, {R::Always, false, nullptr, nullptr, true},
        {R::Always, false, &loaded, nullptr, true},    {R::Always, false, nullptr, &empty, true},
        {R::Always, true, nullptr, &loaded, true},     {R::Always, true, &loaded, &loaded, true},
    };
    for (const auto& c : cases) {
        TLinkOwner owner(nullptr, c.Rule);
        owner.Link.Set(c.From);
        owner.SetDesigning(c.Designing);
        EXPECT_EQ(owner.Link.Set(c.To), c.ReSkin) << "rule " << int(c.Rule) << " designing " << c.Designing
                                                  << " from " << c.From << " to " << c.To;
        EXPECT_EQ(owner.Link.SkinData(), c.To);
    }
}

TEST(SkinDataLink, RecordByNameAndClass) {
    TkxSkinData sd(nullptr);
    TLinkOwner owner(nullptr);
    EXPECT_EQ(owner.Link.Record<TkxDataSkinControl>(), nullptr);  // no skin
    owner.SetSkinData(&sd);
    FillSkin(sd);
    auto* button = dynamic_cast<TkxDataSkinButtonControl*>(sd.CtrlList[0].get());
    EXPECT_EQ(owner.Link.Index(), 0);
    EXPECT_EQ(owner.Link.Record<TkxDataSkinButtonControl>(), button);
    // A base class of the record finds it too; a class it is not does not.
    EXPECT_EQ(owner.Link.Record<TkxDataSkinCustomControl>(), button);
    EXPECT_EQ(owner.Link.Record<TkxDataSkinPanelControl>(), nullptr);
    EXPECT_EQ(owner.Link.Record<TkxDataSkinPanelControl>("panel"), sd.CtrlList[1].get());
    owner.Link.Name = "nosuchrecord";
    EXPECT_EQ(owner.Link.Index(), -1);
    EXPECT_EQ(owner.Link.Record<TkxDataSkinControl>(), nullptr);
    // An empty skin has no records even where its list still holds some.
    owner.Link.Name = "button";
    sd.Empty = true;
    EXPECT_EQ(owner.Link.Record<TkxDataSkinButtonControl>(), nullptr);
}

TEST(SkinDataLink, APictureWithoutPixelsIsNoPicture) {
    TkxSkinData sd(nullptr);
    FillSkin(sd);
    TLinkOwner owner(nullptr);
    EXPECT_EQ(owner.Link.Picture(0), nullptr);  // no skin
    owner.SetSkinData(&sd);
    const struct {
        Integer Index;
        TBitmap* Expected;
    } cases[] = {{-1, nullptr}, {0, sd.FActivePictures[0].get()}, {1, nullptr},
                 {2, sd.FActivePictures[2].get()}, {3, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(owner.Link.Picture(c.Index), c.Expected) << c.Index;
        EXPECT_EQ(SkinDataPicture(&sd, c.Index), c.Expected) << c.Index;
    }
    // The stored picture itself stays reachable for the builders that size
    // and clear their image for it.
    EXPECT_EQ(owner.Link.StoredPicture(1), sd.FActivePictures[1].get());
    EXPECT_EQ(owner.Link.StoredPicture(3), nullptr);
    EXPECT_EQ(SkinDataStoredPicture(nullptr, 0), nullptr);
}

} // namespace
} // namespace kx
