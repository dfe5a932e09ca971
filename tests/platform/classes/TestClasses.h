// Small component classes shared by the component-model tests.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"

namespace kx::test {

// What happened, in order, across all objects of a test.
inline std::vector<String>& Log() {
    // A static inside an inline function is one object for the whole program, so the test sources
    // that include this header share it and each fixture must clear it.
    static std::vector<String> log;
    return log;
}

// The ordinals count: tests pass "1" for taTop and expect 4 to be out of range. Inserting or
// reordering members changes those results.
enum TTestAlign { taNone, taTop, taBottom, taClient };
KX_ENUM(TTestAlign, taNone, taTop, taBottom, taClient)

enum TTestAnchor { akLeft, akTop, akRight, akBottom };
KX_ENUM(TTestAnchor, akLeft, akTop, akRight, akBottom)
using TTestAnchors = TSet<TTestAnchor>;

class TTestFont : public TPersistent {
public:
    String Name() const { return name_; }
    void SetName(const String& v) { name_ = v; }
    Integer Size() const { return size_; }
    void SetSize(Integer v) { size_ = v; }
    // Copies only from another TTestFont. Any other source, null included, fails the cast and is
    // left to the base class.
    void Assign(TPersistent* Source) override {
        if (auto* f = dynamic_cast<TTestFont*>(Source)) {
            name_ = f->name_;
            size_ = f->size_;
            return;
        }
        TPersistent::Assign(Source);
    }

private:
    String name_ = "Tahoma";
    Integer size_ = 8;
};
// The default of 8 repeats the initializer of size_; change both together.
KX_PUBLISHED(TTestFont, Prop("Name", &TTestFont::Name, &TTestFont::SetName),
             Prop("Size", &TTestFont::Size, &TTestFont::SetSize).Default(8));

class TTestItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    String Caption() const { return caption_; }
    // The only setter here that calls Changed. SetValue and SetLink store silently, so a test that
    // waits for a change notice must set the caption.
    void SetCaption(const String& v) {
        caption_ = v;
        Changed(false);
    }
    Integer Value() const { return value_; }
    void SetValue(Integer v) { value_ = v; }
    TComponent* Link() const { return link_; }
    void SetLink(TComponent* v) { link_ = v; }
    // Writes the fields directly and not through SetCaption, so this code makes no Changed call of
    // its own. The link is copied as a pointer: both items then refer to the same component.
    void Assign(TPersistent* Source) override {
        if (auto* i = dynamic_cast<TTestItem*>(Source)) {
            caption_ = i->caption_;
            value_ = i->value_;
            link_ = i->link_;
            return;
        }
        TCollectionItem::Assign(Source);
    }

protected:
    // An item without a caption falls back to the base class's display name.
    String GetDisplayName() const override { return caption_.empty() ? TCollectionItem::GetDisplayName() : caption_; }

private:
    String caption_;
    Integer value_ = 0;
    TComponent* link_ = nullptr;
};
KX_PUBLISHED(TTestItem, Prop("Caption", &TTestItem::Caption, &TTestItem::SetCaption),
             Prop("Value", &TTestItem::Value, &TTestItem::SetValue),
             Prop("Link", &TTestItem::Link, &TTestItem::SetLink));

// A collection that records its change notices.
class TTestItems : public TCollectionOf<TTestItem> {
public:
    using TCollectionOf<TTestItem>::TCollectionOf;
    std::vector<String> Updates;
    std::vector<String> Notices;

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        // Indexed by the enum value, so the texts must stay in the order of
        // TCollectionNotification.
        static const char* names[] = {"added", "extracting", "deleting"};
        Notices.push_back(String(names[Action]) + " " + std::to_string(Item->ID()));
    }
    void Update(TCollectionItem* Item) override {
        // A null Item stands for a change to the collection as a whole and is recorded as "*".
        Updates.push_back(Item ? static_cast<TTestItem*>(Item)->Caption() : String("*"));
    }
};

class TTestWidget : public TComponent {
public:
    explicit TTestWidget(TComponent* AOwner) : TComponent(AOwner), items_(this) {}
    // Name() can still be read here, because the TComponent part is destroyed after this body.
    ~TTestWidget() override { Log().push_back("free " + Name()); }

    String Caption() const { return caption_; }
    void SetCaption(const String& v) { caption_ = v; }
    Integer Width() const { return width_; }
    void SetWidth(Integer v) { width_ = v; }
    TTestAlign Align() const { return align_; }
    void SetAlign(TTestAlign v) { align_ = v; }
    TTestAnchors Anchors() const { return anchors_; }
    void SetAnchors(TTestAnchors v) { anchors_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    float Scale() const { return scale_; }
    void SetScale(float v) { scale_ = v; }
    char Hotkey() const { return hotkey_; }
    void SetHotkey(char v) { hotkey_ = v; }
    Int64 Big() const { return big_; }
    void SetBig(Int64 v) { big_ = v; }
    TTestFont* Font() const { return font_.get(); }
    // Copies the contents into the widget's own font. The caller keeps ownership of v, and
    // pointers obtained from Font() stay valid.
    void SetFont(TTestFont* v) { font_->Assign(v); }
    // The getter is const like the other accessors, yet callers need a collection they can fill,
    // hence the cast.
    TTestItems* Items() const { return const_cast<TTestItems*>(&items_); }
    void SetItems(TTestItems* v) { items_.Assign(v); }
    TComponent* Buddy() const { return buddy_; }
    // The old buddy is deregistered before the pointer is overwritten, as it could not be reached
    // afterwards. Registering with the new one makes its destruction arrive in Notification, which
    // clears the pointer. Null is allowed and just drops the link.
    void SetBuddy(TComponent* v) {
        if (buddy_) buddy_->RemoveFreeNotification(this);
        buddy_ = v;
        if (buddy_) buddy_->FreeNotification(this);
        Log().push_back("set " + Name() + ".Buddy");
    }
    // 13 is the one width reported as not stored, which lets a test switch storage off by value.
    bool IsWidthStored() const { return width_ != 13; }

    TNotifyEvent OnClick;
    std::vector<Byte> Data; // streamed as the binary property "Data"
    std::vector<String> Heard;

    void Loaded() override {
        TComponent::Loaded();
        Log().push_back("loaded " + Name());
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        Heard.push_back(String(Operation == opInsert ? "insert " : "remove ") + AComponent->Name());
        // Clears the field directly: going through SetBuddy would call into the component being
        // removed and add a "set" entry to the log.
        if (Operation == opRemove && AComponent == buddy_) buddy_ = nullptr;
    }

protected:
    void DefineProperties(TFiler& Filer) override {
        TComponent::DefineProperties(Filer);
        // Without an ancestor, data is written when there is some. Against an ancestor widget only
        // a difference counts, so empty data over an ancestor's {1, 2} is still written, as an
        // empty block that replaces the inherited bytes.
        bool hasData = !Data.empty();
        if (auto* a = dynamic_cast<TTestWidget*>(Filer.Ancestor())) hasData = a->Data != Data;
        Filer.DefineBinaryProperty(
            "Data",
            [this](TStream& s) {
                // The stream's whole size becomes the new length, so old content is replaced and
                // an empty block leaves Data empty.
                Data.assign(static_cast<size_t>(s.Size()), 0);
                if (!Data.empty()) s.ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
            },
            [this](TStream& s) {
                if (!Data.empty()) s.WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
            },
            hasData);
    }

private:
    String caption_;
    // The initial values below are repeated as Default values in the published table and must
    // agree with them.
    Integer width_ = 64;
    TTestAlign align_ = taNone;
    TTestAnchors anchors_{akLeft, akTop};
    bool visible_ = true;
    double ratio_ = 0;
    float scale_ = 0;
    char hotkey_ = 'a';
    Int64 big_ = 0;
    std::unique_ptr<TTestFont> font_ = std::make_unique<TTestFont>();
    TTestItems items_;
    TComponent* buddy_ = nullptr;
};
// The order of the entries is the order in which GetPropList returns them. Ratio, Scale and
// Caption declare no default.
KX_PUBLISHED(TTestWidget,
             Prop("Caption", &TTestWidget::Caption, &TTestWidget::SetCaption),
             Prop("Width", &TTestWidget::Width, &TTestWidget::SetWidth).Default(64).Stored(&TTestWidget::IsWidthStored),
             Prop("Align", &TTestWidget::Align, &TTestWidget::SetAlign).Default(taNone),
             Prop("Anchors", &TTestWidget::Anchors, &TTestWidget::SetAnchors).Default(TTestAnchors{akLeft, akTop}),
             Prop("Visible", &TTestWidget::Visible, &TTestWidget::SetVisible).Default(true),
             Prop("Ratio", &TTestWidget::Ratio, &TTestWidget::SetRatio),
             Prop("Scale", &TTestWidget::Scale, &TTestWidget::SetScale),
             Prop("Hotkey", &TTestWidget::Hotkey, &TTestWidget::SetHotkey).Default('a'),
             Prop("Big", &TTestWidget::Big, &TTestWidget::SetBig).Default(0),
             Prop("Font", &TTestWidget::Font, &TTestWidget::SetFont),
             Prop("Items", &TTestWidget::Items, &TTestWidget::SetItems),
             Prop("Buddy", &TTestWidget::Buddy, &TTestWidget::SetBuddy),
             Event("OnClick", &TTestWidget::OnClick));

// A widget that adds nothing: it inherits its ancestors' table.
class TTestButton : public TTestWidget {
public:
    using TTestWidget::TTestWidget;
};

// A root with a published method that OnClick handlers bind to.
class TTestForm : public TComponent {
public:
    explicit TTestForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    // Frees the owned components here, while the object is still a TTestForm. Left to the base
    // destructor, virtual calls made during their removal would no longer reach this class.
    ~TTestForm() override {
        Destroying();
        DestroyComponents();
    }
    int Clicks = 0;
    TObject* LastSender = nullptr;
    void WidgetClick(TObject* Sender) {
        ++Clicks;
        LastSender = Sender;
    }
    void Loaded() override {
        TComponent::Loaded();
        Log().push_back("loaded " + Name());
    }
};
KX_PUBLISHED(TTestForm, Method("WidgetClick", &TTestForm::WidgetClick));

// Fonts and items are left out because they are not created by class name: the widget makes its
// own font, and the typed collection makes its items. Fixtures call this before each test, which
// works because registering a class again does nothing.
inline void RegisterTestClasses() { RegisterClasses<TTestWidget, TTestButton, TTestForm>(); }

} // namespace kx::test
