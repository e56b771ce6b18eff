// Rows just fixed, each marked for a moment so the list can show it; kept in the frame, so a row
// fixed on Raid Check stays marked when the player moves to Packages.
import { frameSlice, sliceValue, useSliceValue } from "@/shared/frameSlice";

const RECENTLY_FIXED_MS = 1600;

const recentlyFixedSlice = frameSlice(() => {
  const recentlyFixed = sliceValue<string[]>([]);
  const markRecentlyFixed = (id: string) => {
    recentlyFixed.set((current) => (current.includes(id) ? current : [...current, id]));
    window.setTimeout(() => recentlyFixed.set((current) => current.filter((other) => other !== id)), RECENTLY_FIXED_MS);
  };
  return { recentlyFixed, markRecentlyFixed };
});

export function useRecentlyFixed() {
  const { recentlyFixed, markRecentlyFixed } = recentlyFixedSlice.use();
  return { recentlyFixed: useSliceValue(recentlyFixed), markRecentlyFixed };
}
