import {
  applySquareClick,
  normalizeBoardState,
  recommendBoard,
  undoClaim,
  type BoardState,
} from "@/features/bosses/board";
import { parseStoredBoard } from "@/features/bosses/useBoardState";

const board = (claimed: number[], active: number[], claimHistory = claimed): BoardState => ({
  claimed,
  active,
  claimHistory,
});

describe("recommendBoard", () => {
  it.each([
    ["centre first, then corners", board([], [1, 5, 9]), [5, 1], 9, [], false],
    ["a square that completes a line is broken first", board([1, 2], [3, 5, 7]), [3, 5], 7, [3], false],
    ["edges come last", board([], [2, 4, 6]), [2, 4], 6, [], false],
    ["every active square loses", board([1, 2, 4, 5], [3, 6, 7]), [3, 6], 7, [3, 6, 7], true],
  ])("%s", (_, state, breakTargets, letClaim, loss, checkmate) => {
    const advice = recommendBoard(state);
    expect(advice.status).toBe("ready");
    expect(advice.breakTargets).toEqual(breakTargets);
    expect(advice.letClaim).toBe(letClaim);
    expect(advice.immediateLossSquares).toEqual(loss);
    expect(advice.checkmate).toBe(checkmate);
    expect(advice.message).toBe(checkmate ? "Checkmate. Every active square loses." : "Break the highlighted two.");
  });

  it.each([
    [board([0], [1, 2, 3]), "invalid", "Correct the board squares."],
    [board([2, 2], [1, 3, 4]), "invalid", "Correct duplicate squares."],
    [board([4], [4, 5, 6]), "invalid", "A square cannot be claimed and active."],
    [board([1, 5, 9], [2, 3, 4]), "invalid", "Correct claimed portals."],
    [board([], [1, 2]), "needs-active", "Mark the three active Voidshaper squares."],
    [board([], [1, 2, 3, 4]), "invalid", "Mark exactly three active squares."],
  ] as const)("checks %j first: %s", (state, status, message) => {
    const advice = recommendBoard(state);
    expect([advice.status, advice.message]).toEqual([status, message]);
    expect([advice.breakTargets, advice.letClaim, advice.immediateLossSquares, advice.checkmate]).toEqual([
      [],
      null,
      [],
      false,
    ]);
  });
});

describe("board clicks", () => {
  it("records the claim of an active square once three are marked, and undo takes it back", () => {
    let state = board([], []);
    for (const square of [6, 2, 4]) state = applySquareClick(state, square, "active");
    expect(state.active).toEqual([2, 4, 6]);
    expect(applySquareClick(state, 9, "active")).toBe(state);
    state = applySquareClick(state, 4, "active");
    expect(state).toEqual(board([4], [], [4]));
    state = undoClaim(state);
    expect(state).toEqual(board([], [], []));
    expect(undoClaim(state)).toBe(state);
  });

  it("toggles active squares and ignores claimed ones in active mode", () => {
    const state = board([5], [1]);
    expect(applySquareClick(state, 1, "active").active).toEqual([]);
    expect(applySquareClick(state, 5, "active")).toBe(state);
    expect(applySquareClick(state, 3, "active").active).toEqual([1, 3]);
  });

  it("toggles claims by hand in claimed mode", () => {
    const claimed = applySquareClick(board([7], [3], [7]), 3, "claimed");
    expect(claimed).toEqual(board([3, 7], [], [7, 3]));
    expect(applySquareClick(claimed, 7, "claimed")).toEqual(board([3], [], [3]));
  });
});

describe("stored boards", () => {
  it("cleans a stored board and reads a missing time as 0", () => {
    const stored = parseStoredBoard({ state: { claimed: [3, 3, 12, "4"], active: [3, 5], claimHistory: [] } });
    expect(stored).toEqual({ state: board([3], [5], [3]), updatedAt: 0 });
    expect(parseStoredBoard({ state: {}, updatedAt: Number.NaN }).updatedAt).toBe(0);
    expect(parseStoredBoard("junk")).toEqual({ state: board([], []), updatedAt: 0 });
  });

  it("keeps the claim order of the history but only for claimed squares", () => {
    expect(normalizeBoardState({ claimed: [1, 2, 3], claimHistory: [3, 9, 1], active: [] })).toEqual(
      board([1, 2, 3], [], [3, 1]),
    );
    expect(normalizeBoardState([1, 2])).toEqual(board([], []));
    expect(normalizeBoardState(null)).toEqual(board([], []));
  });
});
