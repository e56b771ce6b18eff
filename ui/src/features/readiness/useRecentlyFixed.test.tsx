import { act, renderHook } from "@testing-library/react";
import { useRecentlyFixed } from "@/features/readiness/useRecentlyFixed";
import { testFrame } from "@tests/testFrame";

describe("rows just fixed", () => {
  it("are marked in every view of the frame, for a moment", () => {
    vi.useFakeTimers();
    try {
      const { wrapper } = testFrame();
      const { result } = renderHook(() => ({ check: useRecentlyFixed(), packages: useRecentlyFixed() }), { wrapper });
      act(() => result.current.check.markRecentlyFixed("RaidTimers"));
      expect(result.current.packages.recentlyFixed).toEqual(["RaidTimers"]);
      act(() => vi.advanceTimersByTime(1600));
      expect(result.current.packages.recentlyFixed).toEqual([]);
    } finally {
      vi.useRealTimers();
    }
  });
});
