/*
 * Pages are kept as bare pointers in ascending Z. AddPage maintains that order and RepaintRect
 * walks it backwards, so the page with the lowest Z is painted last and ends on top. Adding,
 * removing or resorting a page changes only the list; the surface stays as it was until
 * RepaintRect is called. Child reports all go into one text list, so a test can check their order
 * across kinds as well as their content.
 */
#pragma once
// A window for page and widget tests: keeps a sorted page list and a window surface that
// RepaintRect composes into, the way the console does, and writes down every report and
// repaint. Header only: link hv_toolkit (test_toolkit does).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "platform/host.h"
#include "toolkit/panel.h"

namespace harmovel::test {

class RecordingOwner : public CPanelOwner {
  public:
    // Reports as text, e.g. "changed 5", "clicked 5", "down 5 1 3,4", "commit 5", "noteon 4 60".
    std::vector<std::string> reports;
    std::vector<gfx::Rect> repaints;
    std::vector<CPanel*> pages;
    CWidget* focus = nullptr;
    platform::Host* host = nullptr;
    gfx::Surface screen{platform::kClientWidth, platform::kClientHeight};

    // Empties the two logs only; pages, focus and the pixels already on the surface stay.
    void Clear() {
        reports.clear();
        repaints.clear();
    }

    void RepaintRect(const gfx::Rect& r) override {
        // Logged as asked for, before clipping, so a request that lies wholly off the surface
        // still counts as a repaint.
        repaints.push_back(r);
        const gfx::Rect area = gfx::Intersect(r, screen.bounds());
        if (area.empty()) return;
        // Back to front: pages with Z 1, 2 and 3 are drawn 3, 2, 1, and Z 1 covers the others
        // where they overlap.
        for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
            const gfx::Rect part = gfx::Intersect(area, (*it)->GetRect());
            if (!part.empty()) (*it)->Draw(screen, part);
        }
    }
    bool AddPage(CPanel* page) override {
        if (std::find(pages.begin(), pages.end(), page) != pages.end()) return false;
        // Finds the first page whose Z is not lower. With Z 1, 3, 3 in the list, a new page of Z 3
        // goes in at index 1, ahead of its equals, and is therefore drawn over them.
        auto at = std::find_if(pages.begin(), pages.end(),
                               [&](const CPanel* p) { return p->GetZ() >= page->GetZ(); });
        pages.insert(at, page);
        return true;
    }
    bool RemovePage(CPanel* page) override {
        auto it = std::find(pages.begin(), pages.end(), page);
        if (it == pages.end()) return false;
        pages.erase(it);
        return true;
    }
    void ResortPage(CPanel* page) override {
        // The page must come out first, because AddPage refuses one already listed. A page that
        // was never added stays out.
        if (RemovePage(page)) AddPage(page);
    }
    void SetFocusControl(CWidget* control) override {
        // The old control is told while `focus` still points at it. The new one gets no call from
        // here, and null simply clears the focus.
        if (focus) focus->KillFocus();
        focus = control;
    }
    CWidget* GetFocusControl() const override { return focus; }
    platform::Host* GetHost() const override { return host; }

    void OnChildChanged(int32_t tag) override { Log("changed", tag); }
    void OnChildClicked(int32_t tag) override { Log("clicked", tag); }
    void OnChildLButtonDown(int32_t tag, unsigned flags, int x, int y) override {
        Log("down", tag, flags, x, y);
    }
    void OnChildLButtonUp(int32_t tag, unsigned flags, int x, int y) override {
        Log("up", tag, flags, x, y);
    }
    void OnChildDblClk(int32_t tag, unsigned flags, int x, int y) override {
        Log("dblclk", tag, flags, x, y);
    }
    void OnChildHover(int32_t tag, unsigned flags, int x, int y) override {
        Log("hover", tag, flags, x, y);
    }
    void OnChildRButton(int32_t tag, unsigned flags, int x, int y) override {
        Log("rbutton", tag, flags, x, y);
    }
    void OnChildCommit(int32_t tag) override { Log("commit", tag); }
    void OnNoteOn(int32_t tag, int note) override {
        reports.push_back("noteon " + std::to_string(tag) + " " + std::to_string(note));
    }
    void OnNoteOff(int32_t tag, int note) override {
        reports.push_back("noteoff " + std::to_string(tag) + " " + std::to_string(note));
    }

    // How many reports of one kind ("changed", "commit", ...) were made.
    int Count(const std::string& kind) const {
        return int(std::count_if(reports.begin(), reports.end(), [&](const std::string& r) {
            // The space after the kind is compared too, so "note" does not count "noteon 4 60".
            return r.compare(0, kind.size() + 1, kind + " ") == 0;
        }));
    }

  private:
    void Log(const char* kind, int32_t tag) {
        reports.push_back(std::string(kind) + " " + std::to_string(tag));
    }
    void Log(const char* kind, int32_t tag, unsigned flags, int x, int y) {
        reports.push_back(std::string(kind) + " " + std::to_string(tag) + " " +
                          std::to_string(flags) + " " + std::to_string(x) + "," +
                          std::to_string(y));
    }
};

}  // namespace harmovel::test
