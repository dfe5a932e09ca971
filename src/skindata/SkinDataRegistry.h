// The type words of SKINCONTROLS and SKINOBJECTS: which record class each
// word makes, and which font fields a global font change touches.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/rtl/Assert.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataRecordBases.h"

namespace kx {

template <class Base>
class TkxRecordRegistry {
public:
    using TFactory = std::function<std::unique_ptr<Base>(const String& IDName)>;
    using TFontChanger = std::function<void(Base&, const String& FontName, Integer HeightCorrection)>;

    template <class T>
    void Register(const String& Word) {
        // A word names one class: a second registration would never be read.
        KX_ASSERT(!Contains(Word));
        Entry e;
        e.Word = Word;
        e.Type = &typeid(T);
        e.Create = [](const String& n) -> std::unique_ptr<Base> { return std::make_unique<T>(n); };
        e.IsA = [](const Base* r) { return dynamic_cast<const T*>(r) != nullptr; };
        entries_.push_back(std::move(e));
        rank();
    }
    // GlobalChangeFont sets FontName and adds to FontHeight (each pair given)
    // of records of class T and its descendants.
    template <class T>
    void ChangesFont(std::initializer_list<std::pair<String T::*, Integer T::*>> Pairs) {
        std::vector<std::pair<String T::*, Integer T::*>> pairs(Pairs);
        fonts_.push_back(Font{[](const Base* r) { return dynamic_cast<const T*>(r) != nullptr; },
                              [pairs](Base& r, const String& name, Integer dh) {
                                  T& t = dynamic_cast<T&>(r);
                                  for (auto [n, h] : pairs) {
                                      t.*n = name;
                                      t.*h += dh;
                                  }
                              }});
    }
    // Null for a word not in the table (exact, case-sensitive).
    std::unique_ptr<Base> Create(const String& Word, const String& IDName) const {
        for (const auto& e : entries_)
            if (e.Word == Word) return e.Create(IDName);
        return nullptr;
    }
    // The word of the most derived registered class the record belongs to;
    // empty when it belongs to none.
    String WordOf(const Base& Rec) const {
        const Entry* best = nullptr;
        for (const auto& e : entries_)
            if (e.IsA(&Rec) && (!best || e.Rank > best->Rank)) best = &e;
        return best ? best->Word : String();
    }
    // The first kind in ChangesFont order that the record belongs to decides.
    bool ChangeFont(Base& Rec, const String& FontName, Integer HeightCorrection) const {
        for (const auto& f : fonts_)
            if (f.IsA(&Rec)) {
                f.Change(Rec, FontName, HeightCorrection);
                return true;
            }
        return false;
    }
    // Every registered word, in the order of registration.
    std::vector<String> Words() const {
        std::vector<String> words;
        for (const auto& e : entries_) words.push_back(e.Word);
        return words;
    }
    bool Contains(const String& Word) const {
        for (const auto& e : entries_)
            if (e.Word == Word) return true;
        return false;
    }

private:
    struct Entry {
        String Word;
        const std::type_info* Type = nullptr;
        std::function<std::unique_ptr<Base>(const String&)> Create;
        std::function<bool(const Base*)> IsA;
        Integer Rank = 0;
    };
    struct Font {
        std::function<bool(const Base*)> IsA;
        TFontChanger Change;
    };
    // Rank = how many registered classes a class belongs to, so that a
    // derived class always outranks its bases.
    void rank() {
        for (auto& e : entries_) {
            std::unique_ptr<Base> probe = e.Create(String());
            e.Rank = 0;
            for (const auto& o : entries_)
                if (o.IsA(probe.get())) ++e.Rank;
        }
    }
    std::vector<Entry> entries_;
    std::vector<Font> fonts_;
};

// The tables the INI reader and writer use, filled with the library's record
// classes on first use (RegisterControlRecordClasses, RegisterObjectRecordClasses).
TkxRecordRegistry<TkxDataSkinControl>& ControlRecordClasses();
TkxRecordRegistry<TkxDataSkinObject>& ObjectRecordClasses();

} // namespace kx
