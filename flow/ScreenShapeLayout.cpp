/*
 * Switches widgets, world objects, the table and the camera's framed box between the portrait
 * layout as built and a given landscape one. start and update both call Apply, which returns early
 * unless the screen's shape has changed since the last layout. Before the first layout, Capture
 * records the portrait values, and each later layout works from that record, so repeated turns do
 * not add up.
 */
#include "flow/ScreenShapeLayout.h"

#include "platform/Platform.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace {

void place(platform::RectTransform& rect, const ScreenShapeLayout::Place& p) {
    rect.setAnchors(p.anchorMin, p.anchorMax);
    rect.setSizeDelta(p.size);
    rect.setAnchoredPosition(p.position);
}

}  // namespace

void ScreenShapeLayout::Capture() {
    captured_ = true;
    for (Widget& w : widgets)
        if (const platform::RectTransform* rect = w.rect.get())
            w.portrait = {rect->anchorMin(), rect->anchorMax(), rect->anchoredPosition(),
                          rect->sizeDelta()};
    for (WorldPlace& p : worldPlaces)
        if (const platform::SceneObject* o = p.object.get()) p.portrait = o->position();
    if (const platform::SceneObject* t = table.get()) portraitTableScale_ = t->localScale();
    if (const CameraFraming* f = framing.get(); f && framedBox < f->framedBoxes.size())
        portraitFrame_ = f->framedBoxes[framedBox];
}

void ScreenShapeLayout::Apply() {
    if (!platform::services().screen) return;
    // Equal sides count as portrait: 1000 x 1000 gives 0.
    const int landscape = platform::screen().width() > platform::screen().height() ? 1 : 0;
    if (landscape == applied_) return;
    // Must come before anything is moved, or landscape places would be recorded as the portrait
    // ones.
    if (!captured_) Capture();
    applied_ = landscape;
    for (const Widget& w : widgets)
        if (platform::RectTransform* rect = w.rect.get())
            place(*rect, landscape ? w.landscape : w.portrait);
    for (const WorldPlace& p : worldPlaces)
        if (platform::SceneObject* o = p.object.get())
            o->setPosition(landscape ? p.landscape : p.portrait);
    if (platform::SceneObject* t = table.get()) {
        glm::vec3 scale = portraitTableScale_;
        // Landscape can only widen the table: a portrait scale of 8 with a landscape width of 6
        // stays 8.
        if (landscape && landscapeTableWidth > scale.x) scale.x = landscapeTableWidth;
        t->setLocalScale(scale);
    }
    if (CameraFraming* f = framing.get();
        f && framedBox < f->framedBoxes.size() && boxPlace < worldPlaces.size()) {
        CameraFraming::FramedBox box = portraitFrame_;
        // The frame shifts by as much as the box does: if the box goes from x 0 to x 5, the centre
        // moves by 5 from its saved portrait place.
        if (landscape)
            box.center += worldPlaces[boxPlace].landscape - worldPlaces[boxPlace].portrait;
        f->framedBoxes[framedBox] = box;
    }
}

std::string ScreenShapeLayout::describe() const {
    return applied_ == 1 ? "landscape" : applied_ == 0 ? "portrait" : "not laid out";
}
