// The demo gallery: one form that shows what the library and its platform
// draw, section by section. A section is a titled panel whose contents a
// build function makes; GallerySections() lists them in display order, so a
// new skinned control adds its section there and nothing else changes.
#pragma once

#include <functional>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/display/Compositor.h"

namespace kx::demo {

class TGalleryForm;

// The panel a section builds into; its client area starts below the title.
class TSectionPanel : public TCustomControl {
public:
    TSectionPanel(TComponent* AOwner, const String& ATitle);
    TRect ContentRect() const;
    static constexpr Integer kTitleHeight = 22;

protected:
    void Paint() override;

private:
    String FTitle;
};

struct TGallerySection {
    String Title;
    TSize Size; // the panel's outer size
    std::function<void(TGalleryForm* Form, TSectionPanel* Panel)> Build;
};

// Every section, in the order the gallery shows them.
std::vector<TGallerySection> GallerySections();

class TGalleryForm : public TForm {
public:
    explicit TGalleryForm(TComponent* AOwner);
    // Places the sections in rows that fill the client width.
    void BuildSections(const std::vector<TGallerySection>& Sections);
    // Shows the pop-ups that float over the form; after the form is shown.
    void ShowPopups();
    // The control named so, anywhere on the form, or null.
    TControl* Find(const String& Name) const;
    // Top-level windows that sections float over the form, each with what
    // shows it at a screen rectangle.
    void AddPopup(TWinControl* Popup, std::function<void(const TRect& ScreenRect)> Show) {
        Popups.emplace_back(Popup, std::move(Show));
    }
    std::vector<std::pair<TWinControl*, std::function<void(const TRect&)>>> Popups;
};

struct TGalleryOptions {
    Integer Width = 1024;
    Integer Height = 720;
};

// Sets the screen to the gallery's size and creates, shows and paints the
// gallery as the application's main form. The application owns it.
TGalleryForm* OpenGallery(const TGalleryOptions& Options);

// Parses "WxH"; false for anything else or sides outside 64..8192.
bool ParseSize(const String& Text, Integer& Width, Integer& Height);

} // namespace kx::demo
