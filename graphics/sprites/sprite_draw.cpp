// The dirty pass, the clip lists and the drawing of the sprites.
#include "graphics/sprites/sprite_draw.h"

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
// changes are passed down, so the list is made once per pass, in layer and list order.
Sprite* g_overlapCandidates[SPRITE_POOL_SIZE];
int32_t g_overlapCandidateCount;

// Every child of a changed or dynamic sprite becomes changed, down the whole tree. The
// tree is walked through a list of the sprites still to visit (each sprite has one parent,
// so the pool bounds it).
Sprite* g_propagateWork[SPRITE_POOL_SIZE];
void PropagateSpriteChange(Sprite* root) {
  int32_t n = 0;
  g_propagateWork[n++] = root;
  while (n > 0) {
    Sprite* s = g_propagateWork[--n];
    const bool changed = Redrawn(s);
    for (int32_t i = 0; i < s->childCount; ++i) {
      Sprite* child = s->children[i];
      if (changed) child->flags |= SPRITE_CHANGED;
      if (child->childCount > 0 && n < SPRITE_POOL_SIZE) g_propagateWork[n++] = child;
    }
  }
}

void FindOverlapCandidates(uint32_t mask) {
  g_overlapCandidateCount = 0;
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n) {
    if (!Selected(mask, n)) continue;
    for (Sprite* s = SpriteLayer(n)->next; s; s = s->next)
      if (s->kind == SPRITE_KIND_IMAGE && (s->flags & SPRITE_DRAWN) && !Redrawn(s) &&
          g_overlapCandidateCount < SPRITE_POOL_SIZE)
        g_overlapCandidates[g_overlapCandidateCount++] = s;
  }
}

// Every unchanged sprite whose bounds meet the area is redrawn inside the overlap.
void MarkOverlappedSprites(const Rect& area) {
  for (int32_t i = 0; i < g_overlapCandidateCount; ++i) {
    Sprite* s = g_overlapCandidates[i];
    Rect overlap;
    if (!IntersectRects(&overlap, s->bounds, area)) continue;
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
  for (int32_t n = 0; n < SPRITE_LAYERS; ++n) {
    if (!Selected(mask, n)) continue;
    for (Sprite* s = SpriteLayer(n)->next; s; s = s->next) {
      if (!s->parent && s->childCount > 0) PropagateSpriteChange(s);
      s->clipList = nullptr;
    }
  }
  g_clipRectNodeCount = 0;
  FindOverlapCandidates(mask);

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
