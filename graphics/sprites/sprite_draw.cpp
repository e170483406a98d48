// The dirty pass, the clip lists and the drawing of the sprites.
#include "graphics/sprites/sprite_draw.h"

#include <algorithm>
#include <utility>

#include "graphics/blend/stretch_blit.h"
#include "graphics/copy/copy_plane.h"
#include "graphics/planes/plane_table.h"
#include "graphics/rotate/rotate_blit.h"
#include "graphics/rotate_bilinear/rotate_blit_smooth.h"
#include "graphics/sprites/dirty_rects.h"
#include "graphics/sprites/rects.h"
#include "graphics/sprites/sprites.h"

ClipRectNode g_clipRectNodes[CLIP_RECT_NODE_MAX];
int32_t g_clipRectNodeCount;
SpriteBlits g_spriteBlits = {CopyPlaneByMode, StretchBlitPlane, RotateBlitPlane,
                             RotateBlitPlaneSmooth};

namespace {

SpriteLockHook g_lockSprites;
SpriteLockHook g_unlockSprites;

bool Selected(uint32_t mask, int32_t layer) { return mask >> layer & 1; }
bool Redrawn(const Sprite* s) { return s->flags & (SPRITE_CHANGED | SPRITE_DYNAMIC); }

// The pieces still to add, latest on top. Every caller holds the builtin lock, and script
// threads have small stacks, so the pieces wait here instead of in nested calls. A piece
// splits at most three ways against each listed rectangle on its way down, which bounds
// the stack by three pieces per node of the pool.
Rect g_clipWork[3 * CLIP_RECT_NODE_MAX + 4];

// The sprites a changed area can overlap: image sprites that are drawn and neither changed
// nor dynamic. The dirty pass changes none of these flags of such a sprite once the
// changes are passed down, so the list is made once per pass, in layer and list order,
// with the candidates' bounds beside it so that a search reads no sprite records.
Sprite* g_overlapCandidates[SPRITE_POOL_SIZE];
Rect g_overlapBounds[SPRITE_POOL_SIZE];
int32_t g_overlapCandidateCount;

// The candidates by place, so that an area tests only those near it: a grid of at most
// 64 x 64 cells over the page's clip, each cell listing the candidates whose bounds reach
// into it (coordinates outside the clip count in the edge cells, so a candidate and an
// area that meet always share a cell). Candidates over more than kMaxCells cells are
// tested by every search. A search takes the candidates of its cells once each and marks
// them in list order, as a walk of the whole list would.
constexpr int32_t kGridSide = 64;
constexpr int32_t kMaxCells = 16;
struct OverlapGrid {
  int32_t left, top, shift, columns, rows;
  int32_t start[kGridSide * kGridSide + 1];  // each cell's first entry
  int32_t fill[kGridSide * kGridSide];       // while building: each cell's next free end
  int16_t entries[SPRITE_POOL_SIZE * kMaxCells];
  int16_t wide[SPRITE_POOL_SIZE];
  int32_t wideCount;
  uint32_t seen[SPRITE_POOL_SIZE];  // the search that last took each candidate
  uint32_t search;
  int16_t found[SPRITE_POOL_SIZE];
  bool built;  // for the candidates of this pass; made at the first search
};
OverlapGrid g_grid;

struct CellRange {
  int32_t x0, y0, x1, y1;
  int32_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};
int32_t CellOf(int32_t v, int32_t origin, int32_t shift, int32_t count) {
  if (v <= origin) return 0;
  const uint32_t c = (static_cast<uint32_t>(v) - static_cast<uint32_t>(origin)) >> shift;
  return c < static_cast<uint32_t>(count) ? static_cast<int32_t>(c) : count - 1;
}
// The cells of the pixels of r (r not empty).
CellRange CellsOf(const Rect& r) {
  const OverlapGrid& g = g_grid;
  return {CellOf(r.left, g.left, g.shift, g.columns), CellOf(r.top, g.top, g.shift, g.rows),
          CellOf(r.right - 1, g.left, g.shift, g.columns),
          CellOf(r.bottom - 1, g.top, g.shift, g.rows)};
}

CellRange g_candidateCells[SPRITE_POOL_SIZE];

void BuildOverlapGrid(const Rect& clip) {
  OverlapGrid& g = g_grid;
  g.built = true;
  g.left = clip.left, g.top = clip.top, g.shift = 6;
  const int64_t w = std::max<int64_t>(int64_t{clip.right} - clip.left, 1);
  const int64_t h = std::max<int64_t>(int64_t{clip.bottom} - clip.top, 1);
  while (g.shift < 31 && (((w - 1) >> g.shift) >= kGridSide || ((h - 1) >> g.shift) >= kGridSide))
    ++g.shift;
  g.columns = static_cast<int32_t>(((w - 1) >> g.shift) + 1);
  g.rows = static_cast<int32_t>(((h - 1) >> g.shift) + 1);
  const int32_t cells = g.columns * g.rows;
  std::fill(g.start, g.start + cells + 1, 0);
  g.wideCount = 0;
  for (int32_t i = 0; i < g_overlapCandidateCount; ++i) {
    if (IsEmptyRect(g_overlapBounds[i])) continue;  // meets nothing
    const CellRange c = g_candidateCells[i] = CellsOf(g_overlapBounds[i]);
    if (c.Count() > kMaxCells) {
      g.wide[g.wideCount++] = static_cast<int16_t>(i);
      continue;
    }
    for (int32_t y = c.y0; y <= c.y1; ++y)
      for (int32_t x = c.x0; x <= c.x1; ++x) ++g.start[y * g.columns + x + 1];
  }
  for (int32_t k = 0; k < cells; ++k) g.start[k + 1] += g.start[k];
  // Filled from each cell's end down, taking the candidates from the last, so that every
  // cell lists its candidates in list order.
  std::copy(g.start + 1, g.start + cells + 1, g.fill);
  for (int32_t i = g_overlapCandidateCount - 1; i >= 0; --i) {
    if (IsEmptyRect(g_overlapBounds[i])) continue;
    const CellRange& c = g_candidateCells[i];
    if (c.Count() > kMaxCells) continue;
    for (int32_t y = c.y0; y <= c.y1; ++y)
      for (int32_t x = c.x0; x <= c.x1; ++x)
        g.entries[--g.fill[y * g.columns + x]] = static_cast<int16_t>(i);
  }
}

// Every child of a changed or dynamic sprite becomes changed, down the whole tree. The
// tree is walked through a list of the sprites still to visit (each sprite has one parent,
// so the pool bounds it). Whether some sprite became changed.
Sprite* g_propagateWork[SPRITE_POOL_SIZE];
bool PropagateSpriteChange(Sprite* root) {
  bool any = false;
  int32_t n = 0;
  g_propagateWork[n++] = root;
  while (n > 0) {
    Sprite* s = g_propagateWork[--n];
    const bool changed = Redrawn(s);
    for (int32_t i = 0; i < s->childCount; ++i) {
      Sprite* child = s->children[i];
      if (changed && !(child->flags & SPRITE_CHANGED)) {
        child->flags |= SPRITE_CHANGED;
        any = true;
      }
      if (child->childCount > 0 && n < SPRITE_POOL_SIZE) g_propagateWork[n++] = child;
    }
  }
  return any;
}

bool IsOverlapCandidate(const Sprite* s) {
  return s->kind == SPRITE_KIND_IMAGE && (s->flags & SPRITE_DRAWN) && !Redrawn(s);
}

// Step 1 of the dirty pass. The candidates are taken in the same walk; a sprite that a
// later part of the walk makes changed is taken out again afterwards (the change only
// ever adds SPRITE_CHANGED), which leaves the list that a walk after step 1 would make.
Rect g_gridClip;
void StartDirtyPass(uint32_t mask, const Rect& clip) {
  g_overlapCandidateCount = 0;
  bool changed = false;
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n) {
    if (!Selected(mask, n)) continue;
    for (Sprite* s = SpriteLayer(n)->next; s; s = s->next) {
      if (!s->parent && s->childCount > 0) changed |= PropagateSpriteChange(s);
      s->clipList = nullptr;
      if (IsOverlapCandidate(s) && g_overlapCandidateCount < SPRITE_POOL_SIZE)
        g_overlapCandidates[g_overlapCandidateCount++] = s;
    }
  }
  if (changed) {
    int32_t kept = 0;
    for (int32_t i = 0; i < g_overlapCandidateCount; ++i)
      if (IsOverlapCandidate(g_overlapCandidates[i]))
        g_overlapCandidates[kept++] = g_overlapCandidates[i];
    g_overlapCandidateCount = kept;
  }
  for (int32_t i = 0; i < g_overlapCandidateCount; ++i)
    g_overlapBounds[i] = g_overlapCandidates[i]->bounds;
  g_clipRectNodeCount = 0;
  g_grid.built = false;
  g_gridClip = clip;
}

// Every unchanged sprite whose bounds meet the area is redrawn inside the overlap.
void MarkOverlappedSprites(const Rect& area) {
  if (IsEmptyRect(area) || g_overlapCandidateCount == 0) return;
  OverlapGrid& g = g_grid;
  if (!g.built) BuildOverlapGrid(g_gridClip);
  if (++g.search == 0) {  // the marks of 2^32 searches ago could look current
    std::fill(g.seen, g.seen + SPRITE_POOL_SIZE, 0u);
    g.search = 1;
  }
  int32_t found = 0;
  auto take = [&](int16_t i) {
    if (g.seen[i] == g.search || !RectsMeet(g_overlapBounds[i], area)) return;
    g.seen[i] = g.search;
    g.found[found++] = i;
  };
  const CellRange c = CellsOf(area);
  for (int32_t y = c.y0; y <= c.y1; ++y)
    for (int32_t x = c.x0; x <= c.x1; ++x) {
      const int32_t cell = y * g.columns + x;
      for (int32_t k = g.start[cell]; k < g.start[cell + 1]; ++k) take(g.entries[k]);
    }
  for (int32_t k = 0; k < g.wideCount; ++k) take(g.wide[k]);
  std::sort(g.found, g.found + found);
  for (int32_t k = 0; k < found; ++k) {
    const int16_t i = g.found[k];
    Sprite* s = g_overlapCandidates[i];
    Rect overlap;
    IntersectRects(&overlap, g_overlapBounds[i], area);
    s->flags |= SPRITE_OVERLAPPED;
    AddClipRect(&s->clipList, overlap);
  }
}

void AddChange(const Rect& area, bool update) {
  MarkOverlappedSprites(area);
  AddDirtyRect(&area);
  if (update) g_spriteUpdateRect = UnionRects(g_spriteUpdateRect, area);
}

void DrawSprite(Sprite* s, uint32_t page_number, Plane* page) {
  const bool scaled = s->composedScaleX != 0x10000 || s->composedScaleY != 0x10000;
  const bool turned = (s->composedAngle & 2047) != 0;
  if (!scaled && !turned && !s->flipX && !s->flipY) {
    g_spriteBlits.copyByMode(page_number, s->bounds.left, s->bounds.top,
                             static_cast<uint32_t>(s->plane), &s->source, &s->blend);
    return;
  }
  Rect target = s->dest;
  if (s->flipX) std::swap(target.left, target.right);
  if (s->flipY) std::swap(target.top, target.bottom);
  const uint32_t n = static_cast<uint32_t>(s->plane);
  const Plane* src = GetPlane(n);
  const Plane* attached = GetAttachedPlane(n);
  const int64_t pixels = (int64_t{s->source.right} - s->source.left) *
                         (int64_t{s->source.bottom} - s->source.top);
  if ((s->flags & SPRITE_SMOOTH) && pixels > 1 && (scaled || turned))
    g_spriteBlits.rotateSmooth(page, &target, src, &s->source, attached, &s->blend,
                               s->composedAngle);
  else if (turned)
    g_spriteBlits.rotate(page, &target, src, &s->source, attached, &s->blend, s->composedAngle);
  else
    g_spriteBlits.stretch(page, &target, src, &s->source, attached, &s->blend);
}

}  // namespace

bool SetSpriteDrawLock(SpriteLockHook lock, SpriteLockHook unlock) {
  g_lockSprites = lock;
  g_unlockSprites = unlock;
  return true;
}

// A piece that meets a listed rectangle Q is cut into its parts outside Q, each added in
// turn as the piece itself: the part above Q and then the rest; else the part down to Q's
// bottom and then the part below; else the part left of Q and then the rest; else the
// part right of Q. A piece inside Q is dropped.
void AddClipRect(ClipRectNode** list, const Rect& rect) {
  int32_t n = 0;
  g_clipWork[n++] = rect;
  while (n > 0) {
    const Rect r = g_clipWork[--n];
    const ClipRectNode* q = *list;
    while (q && !RectsMeet(r, q->rect)) q = q->next;
    if (!q) {
      if (g_clipRectNodeCount >= CLIP_RECT_NODE_MAX) continue;
      ClipRectNode* node = &g_clipRectNodes[g_clipRectNodeCount++];
      node->rect = r;
      node->next = *list;
      *list = node;
      continue;
    }
    const Rect& b = q->rect;
    Rect first = r, rest = r;
    if (r.top < b.top) {
      first.bottom = b.top, rest.top = b.top;
    } else if (r.bottom > b.bottom) {
      first.bottom = b.bottom, rest.top = b.bottom;
    } else if (r.left < b.left) {
      first.right = b.left, rest.left = b.left;
    } else if (r.right > b.right) {
      first.left = b.right;
      g_clipWork[n++] = first;
      continue;
    } else {
      continue;
    }
    // The first part is added before the rest: it goes on top.
    if (n + 2 > static_cast<int32_t>(sizeof g_clipWork / sizeof g_clipWork[0])) continue;
    g_clipWork[n++] = rest;
    g_clipWork[n++] = first;
  }
}

void CollectDirtyRects(uint32_t mask, const Rect& clip) {
  StartDirtyPass(mask, clip);

  for (int32_t n = 0; n < SPRITE_LAYERS; ++n) {
    if (!Selected(mask, n)) continue;
    for (Sprite* s = SpriteLayer(n)->next; s; s = s->next) {
      if (s->kind == SPRITE_KIND_IMAGE && !(s->flags & SPRITE_DRAWN)) {
        UpdateSpriteRects(s);
        if (!RectsMeet(s->bounds, clip)) continue;
        s->flags |= SPRITE_CHANGED;
        AddChange(s->bounds, false);
      } else if (s->kind == SPRITE_KIND_IMAGE && Redrawn(s)) {
        const Rect old = s->bounds;
        UpdateSpriteRects(s);
        if (!RectsEqual(old, s->bounds)) AddChange(old, true);
        AddChange(s->bounds, false);
      } else if (s->kind == SPRITE_KIND_HIDDEN && (s->flags & SPRITE_DRAWN)) {
        s->flags &= ~(SPRITE_DRAWN | SPRITE_OVERLAPPED | SPRITE_CHANGED);
        AddChange(s->bounds, true);
      }
    }
  }
}

int32_t DrawSprites(uint32_t mask, Rect* out) {
  const uint32_t page_number = GetActivePage();
  Plane* page = GetPlane(page_number);
  if (!page) return 0;
  if (g_lockSprites) g_lockSprites();
  const Rect clip = page->clip;
  CollectDirtyRects(mask, clip);
  if (g_spriteBackground < PLANE_SLOTS) {
    const Plane* background = GetPlane(g_spriteBackground);
    const Rect from = {g_backgroundOriginX, g_backgroundOriginY,
                       background ? GetPlaneWidth(background) : 0,
                       background ? GetPlaneHeight(background) : 0};
    CopyDirtyRects(page, 0, 0, background, &from);
  }

  for (int32_t n = 0; n < SPRITE_LAYERS; ++n) {
    const bool selected = Selected(mask, n);
    Sprite* next = nullptr;
    for (Sprite* s = SpriteLayer(n)->next; s; s = next) {
      next = s->next;
      if (s->flags & SPRITE_DELETED) {
        s->prev->next = s->next;
        if (s->next) s->next->prev = s->prev;
        s->prev = s->next = nullptr;
        s->kind = SPRITE_KIND_FREE;
        continue;
      }
      if (!selected) continue;
      if (!(s->flags & (SPRITE_CHANGED | SPRITE_DYNAMIC | SPRITE_OVERLAPPED))) continue;
      if (s->kind == SPRITE_KIND_IMAGE && Redrawn(s)) {
        s->flags &= ~(SPRITE_CHANGED | SPRITE_OVERLAPPED | SPRITE_DRAWN);
        Rect drawn;
        if (IntersectRects(&drawn, s->bounds, clip)) {
          DrawSprite(s, page_number, page);
          g_spriteUpdateRect = UnionRects(g_spriteUpdateRect, drawn);
          s->flags |= SPRITE_DRAWN;
        }
      } else if (s->kind == SPRITE_KIND_IMAGE) {
        for (const ClipRectNode* node = s->clipList; node; node = node->next) {
          Rect piece;
          if (!IntersectRects(&piece, node->rect, clip)) continue;
          page->clip = piece;
          DrawSprite(s, page_number, page);
          g_spriteUpdateRect = UnionRects(g_spriteUpdateRect, piece);
        }
        page->clip = clip;
        s->flags &= ~(SPRITE_OVERLAPPED | SPRITE_CHANGED);
      } else if (s->kind == SPRITE_KIND_HIDDEN) {
        if (s->flags & SPRITE_DRAWN)
          g_spriteUpdateRect = UnionRects(g_spriteUpdateRect, s->bounds);
        s->flags &= ~(SPRITE_DRAWN | SPRITE_OVERLAPPED | SPRITE_CHANGED);
      }
    }
  }

  if (out) IntersectRects(out, g_spriteUpdateRect, clip);
  g_spriteUpdateRect = Rect{0, 0, 0, 0};
  if (g_unlockSprites) g_unlockSprites();
  return 1;
}
