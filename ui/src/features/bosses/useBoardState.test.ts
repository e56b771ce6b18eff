// @vitest-environment jsdom
import { act, renderHook, waitFor } from "@testing-library/react";
import { applySquareClick } from "@/features/bosses/board";
import { BOARD_STORAGE_KEY, useBoardState } from "@/features/bosses/useBoardState";

afterEach(() => localStorage.clear());

describe("useBoardState", () => {
  it("mirrors a move to the other window and keeps it in page storage", async () => {
    const main = renderHook(() => useBoardState());
    const overlay = renderHook(() => useBoardState());
    act(() => main.result.current.setBoard((state) => applySquareClick(state, 5, "active")));
    await waitFor(() => expect(overlay.result.current.board.active).toEqual([5]));

    const stored = JSON.parse(localStorage.getItem(BOARD_STORAGE_KEY)!);
    expect(stored.state).toEqual({ claimed: [], active: [5], claimHistory: [] });
    expect(typeof stored.updatedAt).toBe("number");

    act(() => overlay.result.current.reset());
    await waitFor(() => expect(main.result.current.board.active).toEqual([]));
    expect(renderHook(() => useBoardState()).result.current.board.active).toEqual([]);
  });

  it("ignores a state older than the one on show", async () => {
    localStorage.setItem(BOARD_STORAGE_KEY, JSON.stringify({ state: { claimed: [1], active: [] }, updatedAt: 5000 }));
    const view = renderHook(() => useBoardState());
    expect(view.result.current.board.claimed).toEqual([1]);
    const stale = new BroadcastChannel("qmw:boss-tools:imperator-averzian:board");
    stale.postMessage({ state: { claimed: [2], active: [] }, updatedAt: 10 });
    stale.postMessage({ state: { claimed: [3], active: [] }, updatedAt: 5000 });
    await waitFor(() => expect(view.result.current.board.claimed).toEqual([3]));
    stale.close();
  });
});
