// The descriptor engine every skin record reads and writes through: a
// record class lists its keys once, with value form, field and default.
#pragma once

#include <type_traits>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "skindata/SkinDataIniValues.h"

namespace kx {

// Descriptor engine. A record class lists its own keys once, in reader order,
// with the value form, the field and the default a missing key reads:
//
//   const TkxRecordFields<TkxDataSkinPanelControl>& TkxDataSkinPanelControl::Fields() {
//       using R = TkxDataSkinPanelControl;
//       static const auto f = TkxRecordFields<R>()
//           .Index("bgpictureindex", &R::BGPictureIndex, -1)
//           .Rect("captionrect", &R::CaptionRect)
//           .Align("alignment", &R::Alignment)
//           .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
//           .WriteOrder({...})                 // only where the writer differs
//           .AfterRead([](R& r) { ... });      // values derived after reading
//       return f;
//   }
//
// and derives from TkxRecord<Self, Base>, which reads and writes the base's
// keys first. Fields() is found by name in the class itself.

template <class R>
class TkxRecordFields {
public:
    using TReader = std::function<void(R&, TCustomIniFile&, const String&)>;
    using TWriter = std::function<void(const R&, TCustomIniFile&, const String&)>;
    using THook = std::function<void(R&)>;

    // A value outside Range reads as Default (SkinDataIniValues.h); an
    // offset's range unless the field says otherwise.
    TkxRecordFields& Int(const String& Key, Integer R::*M, Integer Default = 0,
                         TValueRange Range = SkinRange::Offset) {
        return add(Key,
                   [=](R& r, TCustomIniFile& f, const String& s) {
                       r.*M = SkinIni::ReadInteger(f, s, Key, Default, Range);
                   },
                   [=](const R& r, TCustomIniFile& f, const String& s) { f.WriteInteger(s, Key, r.*M); });
    }
    // Colours are integers: 0x00BBGGRR or a system colour.
    TkxRecordFields& Color(const String& Key, TColor R::*M, TColor Default = 0) {
        return Int(Key, M, Default, SkinRange::Colour);
    }
    // The usual ranges by what the integer is.
    TkxRecordFields& Index(const String& Key, Integer R::*M, Integer Default = -1) {
        return Int(Key, M, Default, SkinRange::Index);
    }
    TkxRecordFields& Size(const String& Key, Integer R::*M, Integer Default = 0) {
        return Int(Key, M, Default, SkinRange::Place);
    }
    TkxRecordFields& Count(const String& Key, Integer R::*M, Integer Default = 0) {
        return Int(Key, M, Default, SkinRange::Count);
    }
    TkxRecordFields& Alpha(const String& Key, Integer R::*M, Integer Default = 255) {
        return Int(Key, M, Default, SkinRange::Alpha);
    }
    TkxRecordFields& Interval(const String& Key, Integer R::*M, Integer Default) {
        return Int(Key, M, Default, SkinRange::Interval);
    }
    TkxRecordFields& Bool(const String& Key, bool R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadBoolean(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { SkinIni::WriteBoolean(f, s, Key, r.*M); });
    }
    TkxRecordFields& Str(const String& Key, String R::*M, const char* Default = "") {
        String def = Default;
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = f.ReadString(s, Key, def); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { f.WriteString(s, Key, r.*M); });
    }
    TkxRecordFields& Rect(const String& Key, TRect R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadRect(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { SkinIni::WriteRect(f, s, Key, r.*M); });
    }
    TkxRecordFields& Point(const String& Key, TPoint R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadPoint(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { SkinIni::WritePoint(f, s, Key, r.*M); });
    }
    TkxRecordFields& Styles(const String& Key, TFontStyles R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadFontStyles(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteFontStyles(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& Align(const String& Key, TAlignment R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadAlignment(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteAlignment(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& Stretch(const String& Key, TkxStretchType R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadStretchType(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteStretchType(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& Morph(const String& Key, TMorphKind R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadMorphKind(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteMorphKind(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& InActiveEffect(const String& Key, TkxInActiveEffect R::*M) {
        return add(Key,
                   [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadInActiveEffect(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteInActiveEffect(f, s, Key, r.*M);
                   });
    }
    // The four keys of a record's font, in this order: "fontname" (default
    // Tahoma), "fontheight" (13), "fontstyle" and "fontcolor" (0).
    TkxRecordFields& Font(String R::*Name, Integer R::*Height, TFontStyles R::*Style, TColor R::*Color) {
        return Str("fontname", Name, "Tahoma")
            .Int("fontheight", Height, 13, SkinRange::FontHeight)
            .Styles("fontstyle", Style)
            .Color("fontcolor", Color);
    }
    // An enumeration of one record class, by its own word table. M may be a
    // member of one of the record's look bases.
    template <class E, class C>
    TkxRecordFields& Enum(const String& Key, E C::*M, SkinIni::TEnumWords Words) {
        static_assert(std::is_base_of_v<C, R>, "the member belongs to the record");
        return add(Key,
                   [=](R& r, TCustomIniFile& f, const String& s) {
                       r.*M = static_cast<E>(SkinIni::ReadEnum(f, s, Key, Words));
                   },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteEnum(f, s, Key, Words, static_cast<Integer>(r.*M));
                   });
    }
    // A string list the record owns (line form); read lines are appended.
    TkxRecordFields& Lines(const String& Key, std::unique_ptr<TStringList> R::*M) {
        return add(Key,
                   [=](R& r, TCustomIniFile& f, const String& s) {
                       if (!(r.*M)) r.*M = std::make_unique<TStringList>();
                       SkinIni::ReadStrings(f, s, Key, *(r.*M));
                   },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       TStringList none;
                       SkinIni::WriteStrings(f, s, Key, r.*M ? static_cast<const TStrings&>(*(r.*M)) : none);
                   });
    }
    // Anything else: a reader and a writer of its own under one key.
    TkxRecordFields& Custom(const String& Key, TReader Read, TWriter Write) { return add(Key, std::move(Read), std::move(Write)); }

    // Keys in the order the writer writes them; keys not named follow in reader order.
    TkxRecordFields& WriteOrder(std::initializer_list<const char*> Keys) {
        writeOrder_.clear();
        for (const char* k : Keys) {
            Integer i = indexOf(k);
            if (i < 0) throw EListError(String("unknown key in write order: ") + k);
            writeOrder_.push_back(i);
        }
        return *this;
    }
    // Runs once this class's keys are read (before a derived class reads its own).
    TkxRecordFields& AfterRead(THook Hook) {
        afterRead_ = std::move(Hook);
        return *this;
    }

    void Read(R& Rec, TCustomIniFile& F, const String& Section) const {
        for (const auto& e : entries_) {
            try {
                e.Read(Rec, F, Section);
            } catch (...) {
                SkinIni::RethrowNamingKey(F, Section, e.Key);
            }
        }
        if (afterRead_) afterRead_(Rec);
    }
    void Write(const R& Rec, TCustomIniFile& F, const String& Section) const {
        std::vector<bool> done(entries_.size(), false);
        for (Integer i : writeOrder_) {
            entries_[static_cast<size_t>(i)].Write(Rec, F, Section);
            done[static_cast<size_t>(i)] = true;
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!done[i]) entries_[i].Write(Rec, F, Section);
    }

    Integer Count() const { return static_cast<Integer>(entries_.size()); }
    const String& Key(Integer Index) const { return entries_.at(static_cast<size_t>(Index)).Key; }
    // The keys in the order Write writes them.
    std::vector<String> WriteKeys() const {
        std::vector<String> keys;
        std::vector<bool> done(entries_.size(), false);
        for (Integer i : writeOrder_) {
            keys.push_back(entries_[static_cast<size_t>(i)].Key);
            done[static_cast<size_t>(i)] = true;
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!done[i]) keys.push_back(entries_[i].Key);
        return keys;
    }

private:
    struct Entry {
        String Key;
        TReader Read;
        TWriter Write;
    };
    TkxRecordFields& add(const String& Key, TReader Read, TWriter Write) {
        entries_.push_back(Entry{Key, std::move(Read), std::move(Write)});
        return *this;
    }
    Integer indexOf(const char* Key) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].Key == Key) return static_cast<Integer>(i);
        return -1;
    }
    std::vector<Entry> entries_;
    std::vector<Integer> writeOrder_;
    THook afterRead_;
};

} // namespace kx
