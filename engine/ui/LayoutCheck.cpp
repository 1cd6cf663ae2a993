/*
 * Tests the visible UI tree for layout faults without rendering it. CheckLayout gathers the
 * graphics in draw order as boxes, glyph boxes for labels and world rectangles for pictures, then
 * compares each label with the screen, its panel and whatever is drawn later. CheckRows works from
 * the same gathered data afterwards and looks at button rows with hidden members. Label sizes come
 * from the measure callback, and the default, EstimateTextSize, wraps words by a fixed advance
 * table. The later steps keep pointers into the gathered list, so it has to be complete before
 * they start.
 */
#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Advances of the game's font in thousandths of its em, ' ' (32) to '~' (126).
constexpr short kAdvance[95] = {
    318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,  // ' ' to '/'
    636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,  // '0' to '?'
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,  // '@' to 'O'
    603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,  // 'P' to '_'
    500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,  // '`' to 'o'
    635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};      // 'p' to '~'
constexpr float kOtherAdvance = 0.75f;  // anything outside ASCII
// A font size is the height of a line (ascent to descent), 1.164 of the font's em.
constexpr float kEmPerSize = 1 / 1.164f;
constexpr float kLineHeight = 1.0f;
constexpr float kBoldWidening = 1.1f;

// The table starts at the space, so 'A' (65) reads entry 33 and gives 0.684 em. Taking an unsigned
// char keeps bytes of 0x80 and up from becoming a negative index; they fall through to the common
// width, as control characters do.
float Advance(unsigned char c) {
    if (c >= 32 && c <= 126) return kAdvance[c - 32] / 1000.0f;
    return kOtherAdvance;
}

// The string without rich-text tags, UTF-8 sequences counted as one character each ('\x80').
std::string Plain(const std::string& s, bool richText = true) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (richText && c == '<') {
            // Only the exact tags tested below are dropped. Any other '<' stays as a visible
            // character and the scan moves on by one, so in "a < b <b>" the first '<' is kept and
            // the real tag after it is still found.
            const size_t end = s.find('>', i);
            if (end != std::string::npos) {
                const std::string tag = s.substr(i + 1, end - i - 1);
                if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.rfind("color=", 0) == 0 ||
                    tag == "/color" || tag.rfind("size=", 0) == 0 || tag == "/size") {
                    i = end;
                    continue;
                }
            }
        }
        if (c >= 0x80 && (c & 0xC0) == 0x80) continue;  // a continuation byte
        // The lead byte stands for the whole sequence, so a two-byte letter adds one character of
        // the common non-ASCII width instead of two.
        out.push_back(c >= 0x80 ? '\x80' : static_cast<char>(c));
    }
    return out;
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\n");
    // A string of nothing but blanks has to leave here, since substr with npos as its start would
    // throw.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\n") - b + 1);
}

// True when the boxes share more than `tol` on both axes. Boxes that merely touch give 0 and
// separated ones a negative extent, so neither counts even with a tolerance of 0; at tolerance 1 a
// 0.8 pixel overlap is ignored too.
bool Intersect(const Rect& a, const Rect& b, float tol) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > tol && h > tol;
}

// The tolerance widens `outer` on each side, so `inner` may stick out by that much on every edge
// and still pass.
bool Inside(const Rect& inner, const Rect& outer, float tol) {
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol &&
           inner.x + inner.width <= outer.x + outer.width + tol &&
           inner.y + inner.height <= outer.y + outer.height + tol;
}

// Line breaks become spaces so that each issue stays on one line of the report.
std::string Quoted(const Text& t) {
    std::string s = Trimmed(t.text);
    for (char& c : s)
        if (c == '\n') c = ' ';
    return PathOf(t.gameObject()) + " \"" + s + "\"";
}

std::string Box(const Rect& r) {
    std::ostringstream o;
    o << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << "]";
    return o.str();
}

// One visible graphic. Its index in the list is its draw order, so a higher index lies on top. The
// graphic is only borrowed for the duration of a check.
struct Drawn {
    Graphic* graphic;
    Rect box;  // glyph box for labels, the rectangle for pictures
    bool text;
};

// A filled image at fill 0 puts nothing on screen, so it must neither cover a label nor serve as
// its panel.
bool DrawsSomething(const Graphic& g) {
    if (auto* image = dynamic_cast<const Image*>(&g))
        return image->type != Image::Type::Filled || image->fillAmount() > 0;
    return true;
}

// The arguments are swapped on purpose: the screen has to lie inside the rectangle, give or take a
// pixel at each edge.
bool CoversScreen(const Rect& r, const Rect& screen) {
    return Inside(screen, r, 1.0f);
}

// The nearest picture drawn above the label in the tree: its panel.
const Drawn* PanelOf(const Text& text, const std::map<const GameObject*, const Drawn*>& pictures) {
    // The search begins at the parent, so a picture on the label's own object is not taken as its
    // panel. Null means no ancestor is in the map, and the panel test is then skipped.
    for (Transform* t = text.transform()->parent(); t; t = t->parent()) {
        auto it = pictures.find(t->gameObject());
        if (it != pictures.end()) return it->second;
    }
    return nullptr;
}

// A row with hidden members is centred on what frames it: the nearest picture at or above it, else
// its own rectangle.
void CheckRows(const std::vector<Drawn>& drawn, const std::map<const GameObject*, const Drawn*>& pictures,
               const LayoutCheckOptions& o, std::vector<LayoutIssue>& out) {
    // Rows are parents with two or more buttons side by side at one height, shown or not.
    std::vector<const RectTransform*> parents;
    // Candidate rows are found through drawn graphics, so a parent is looked at only if at least
    // one direct child is visible. The find keeps a parent with several visible children from
    // being reported more than once.
    for (const Drawn& d : drawn) {
        Transform* p = d.graphic->transform()->parent();
        auto* rt = p ? RectTransform::Of(p->gameObject()) : nullptr;
        if (rt && std::find(parents.begin(), parents.end(), rt) == parents.end()) parents.push_back(rt);
    }
    for (const RectTransform* row : parents) {
        std::vector<RectTransform*> buttons;
        for (Transform* c : row->children())
            if (c->gameObject()->GetComponent<Button>())
                if (auto* rt = RectTransform::Of(c->gameObject())) buttons.push_back(rt);
        if (buttons.size() < 2) continue;
        const float y = buttons[0]->anchoredPosition().y;
        bool sameLine = true, hidden = false;
        // The bounds start inverted. If no button is shown they stay that way, and `left > right`
        // below drops the row.
        float left = 1e9f, right = -1e9f;
        for (RectTransform* b : buttons) {
            // Hidden buttons count here as well, because the test runs before the skip. Heights
            // are compared with the first button's, in the parent's units, with less than 2 of
            // difference allowed.
            sameLine = sameLine && std::fabs(b->anchoredPosition().y - y) < 2;
            if (!b->gameObject()->activeSelf()) {
                hidden = true;
                continue;
            }
            const Rect r = b->worldRect();
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.width);
        }
        if (!sameLine || !hidden || left > right) continue;
        Rect r = row->worldRect();
        std::string frame = "its centre";
        // The walk starts at the row itself, so a row that has its own picture is measured against
        // that. Full-screen pictures are not in the map and never act as the frame.
        for (const Transform* t = row; t; t = t->parent()) {
            auto it = pictures.find(t->gameObject());
            if (it == pictures.end()) continue;
            r = it->second->box;
            frame = "the centre of " + PathOf(t->gameObject());
            break;
        }
        // Negative means the buttons sit too far left: shown buttons from 100 to 300 have their
        // centre at 200, and in a frame 500 wide starting at 0 that is 200 - 250 = -50.
        const float off = (left + right) * 0.5f - (r.x + r.width * 0.5f);
        if (std::fabs(off) > std::max(o.tolerance, 2.0f)) {
            std::ostringstream m;
            m << "row " << PathOf(row->gameObject()) << ": the shown buttons sit " << std::lround(off)
              << " px off " << frame;
            out.push_back({LayoutIssue::Kind::RowOffCentre, m.str()});
        }
    }
}

}  // namespace

std::string PathOf(const GameObject* go) {
    if (!go) return "<none>";
    std::string path = go->name();
    for (Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

Vector2 EstimateTextSize(const Text& text, float boxWidth) {
    const std::string s = Plain(text.text, text.richText);
    const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    // Turns em advances into label units. At size 20, 'A' is 0.684 * 20 / 1.164, about 11.75 wide,
    // and a tenth more in bold.
    const float k = text.fontSize * kEmPerSize * (bold ? kBoldWidening : 1.0f);
    const float space = Advance(' ') * k;
    // `line` runs to the end of the line's last word; `spaces` wait between it and the next word.
    float widest = 0, line = 0, word = 0, spaces = 0;
    int lines = 1;
    auto endWord = [&] {
        // With no pending word the function returns before clearing `spaces`, so a run of several
        // blanks adds up to its full width.
        if (word == 0) return;
        // The word goes on this line when it fits, else it starts the next one (the spaces go).
        if (line > 0 && boxWidth > 0 && line + spaces + word > boxWidth + 0.01f) {
            widest = std::max(widest, line);
            ++lines;
            line = word;
        } else {
            line += spaces + word;
        }
        word = spaces = 0;
    };
    for (char c : s) {
        if (c == '\n') {
            endWord();
            widest = std::max(widest, line);
            ++lines;
            line = spaces = 0;
        } else if (c == ' ') {
            endWord();
            // Blanks at the start of a line are not counted, and those at its end never reach
            // `line`, so neither widens the result.
            if (line > 0) spaces += space;
        } else {
            word += Advance(static_cast<unsigned char>(c)) * k;
        }
    }
    // The last word has no blank or line break after it to close it. An empty string comes out as
    // width 0 and one line high.
    endWord();
    widest = std::max(widest, line);
    return {widest, lines * kLineHeight * text.fontSize};
}

Rect TextBox(const Text& text, const TextMeasure& measure) {
    const RectTransform* rt = text.rectTransform();
    if (!rt) return {};
    const Rect r = rt->rect();
    const Vector2 size = measure(text, r.width);
    // The alignment value is read as a 3 by 3 grid: the remainder picks left, centre or right and
    // the quotient picks top, middle or bottom. Value 5, for example, gives column 2 and row 1,
    // the middle right. Reordering that enum would break this.
    const int col = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    float x = r.x;
    if (col == 1) x = r.x + (r.width - size.x) * 0.5f;
    if (col == 2) x = r.x + r.width - size.x;
    // Y grows upward, so the top row starts from the upper edge less the text height.
    float y = r.y + r.height - size.y;
    if (row == 1) y = r.y + (r.height - size.y) * 0.5f;
    if (row == 2) y = r.y;
    const Vector3 a = rt->TransformPoint({x, y, 0});
    const Vector3 b = rt->TransformPoint({x + size.x, y + size.y, 0});
    // A negative scale swaps the two transformed corners; min and fabs keep the origin at the
    // lower left and the size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

std::vector<LayoutIssue> CheckLayout(const LayoutCheckOptions& o) {
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    std::vector<Drawn> drawn;
    EventSystem::Get().VisitGraphicsInDrawOrder([&](Graphic& g, bool) {
        if (!g.isActiveAndEnabled() || !g.rectTransform() || !DrawsSomething(g)) return;
        const float alpha = g.EffectiveAlpha();
        if (auto* t = dynamic_cast<Text*>(&g)) {
            // Tags are removed before trimming, so a label holding only "<b></b>" counts as empty.
            if (alpha < o.minAlpha || Trimmed(Plain(t->text, t->richText)).empty()) return;
            const Rect box = TextBox(*t, o.measure);
            if (!Intersect(box, screen, 0)) return;  // parked off screen
            drawn.push_back({&g, box, true});
        } else if (alpha >= o.minAlpha) {
            drawn.push_back({&g, g.rectTransform()->worldRect(), false});
        }
    });

    // Maps objects to their pictures for the panel and row searches. The values point into
    // `drawn`, which must not grow from here on. Full-screen pictures are left out, so a backdrop
    // is nobody's panel, and emplace keeps the first picture if an object has several.
    std::map<const GameObject*, const Drawn*> pictures;
    for (const Drawn& d : drawn)
        if (!d.text && !CoversScreen(d.box, screen)) pictures.emplace(d.graphic->gameObject(), &d);

    std::vector<LayoutIssue> out;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (!drawn[i].text) continue;
        const auto& text = static_cast<const Text&>(*drawn[i].graphic);
        const Rect& box = drawn[i].box;
        if (!Inside(box, screen, o.tolerance))
            out.push_back({LayoutIssue::Kind::OffScreen, Quoted(text) + " runs off the screen " + Box(box)});
        if (const Drawn* panel = PanelOf(text, pictures); panel && !Inside(box, panel->box, o.tolerance))
            out.push_back({LayoutIssue::Kind::OutsidePanel,
                           Quoted(text) + " " + Box(box) + " runs off its panel " +
                               PathOf(panel->graphic->gameObject()) + " " + Box(panel->box)});
        // Starting after `i` reports each pair of labels once and lets only things drawn later
        // cover this label; a picture drawn before it is simply its background.
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn& later = drawn[j];
            if (!Intersect(box, later.box, o.tolerance)) continue;
            if (later.text) {
                out.push_back(
                    {LayoutIssue::Kind::Overlap,
                     Quoted(text) + " and " + Quoted(static_cast<const Text&>(*later.graphic)) + " overlap"});
            } else if (later.graphic->EffectiveAlpha() >= o.coverAlpha && !CoversScreen(later.box, screen)) {
                out.push_back({LayoutIssue::Kind::Covered, Quoted(text) + " " + Box(box) + " is under " +
                                                               PathOf(later.graphic->gameObject()) + " " +
                                                               Box(later.box)});
            }
        }
    }
    // Row issues are appended after all the label issues.
    CheckRows(drawn, pictures, o, out);
    return out;
}

std::string DescribeLayoutIssues(const std::vector<LayoutIssue>& issues) {
    std::string s;
    for (const LayoutIssue& i : issues)
        s += i.message + "\n";
    return s;
}

}  // namespace engine
