/*
 * These are pure calculations on a table the caller owns. Nothing here changes the table or keeps
 * state, so the functions can be called in any order. Positions and lengths are sums over its
 * seconds; the following track also depends on its audio flags.
 */
#include "media/cd_toc.h"

int CdPositionSeconds(const CdToc& toc, int current, int s, int type) {
  const int length = current >= 1 && current <= CD_MAX_TRACKS ? toc.seconds[current] : 0;
  int result = s;
  switch (type) {
    case 1:
      result = length - s - 2;
      break;
    case 2:
      // At s = 5 in track 3, after audio tracks of 200 and 100 seconds, the result is 5 + 198 + 98
      // = 301.
      for (int n = 1; n < current && n <= toc.track_count; ++n)
        if (toc.audio[n]) result += toc.seconds[n] - 2;
      break;
    case 3:
      result = length - s - 2;
      for (int n = current + 1; n <= toc.track_count; ++n)
        if (toc.audio[n]) result += toc.seconds[n] - 2;
      break;
  }
  return result < 0 ? 0 : result;
}

int CdLengthSeconds(const CdToc& toc, int track) {
  if (track == 0) {
    int total = 0;
    for (int n = 1; n <= toc.track_count; ++n) total += toc.seconds[n];
    return total;
  }
  return track >= 1 && track <= toc.track_count ? toc.seconds[track] : 0;
}

int CdTrackAfter(const CdToc& toc, int current, int mode) {
  switch (mode) {
    case 0:
      return 0;
    case 1:
      return current;
    case 2:
      for (int t = current + 1; t <= toc.track_count; ++t)
        if (toc.audio[t]) return t;
      return 0;
    case 3:
      // Round the disc from the track after the current one, at most once.
      for (int step = 0, t = current; step < toc.track_count; ++step) {
        // The remainder comes before the increment because tracks count from 1: of 5 tracks, 3
        // leads to 4 and 5 to 1.
        t = t % toc.track_count + 1;
        if (t == current) return 0;
        if (toc.audio[t]) return t;
      }
      return 0;
  }
  return -1;
}
