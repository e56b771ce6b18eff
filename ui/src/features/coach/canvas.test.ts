import { describe, expect, it } from "vitest";
import { applyCanvasOps, canvasFromFindings, EMPTY_CANVAS } from "@/features/coach/canvas";

const panel = (id: string, title = id) => ({ id, title, spec: {} });
const ops = (...list: unknown[]) => ({ v: 1, kind: "coach-ui-canvas", ops: list });

describe("coach canvas", () => {
  it("sets, appends, re-appends, removes and clears panels", () => {
    let state = applyCanvasOps(
      EMPTY_CANVAS,
      ops(
        { op: "set", slot: "hero", panel: panel("A") },
        { op: "append", slot: "main", panel: panel("B") },
        { op: "append", slot: "main", panel: panel("C") },
        { op: "append", slot: "main", panel: panel("B", "B again") },
      ),
      100,
    );
    expect(state.hero?.id).toBe("A");
    expect(state.main.map((p) => p.title)).toEqual(["C", "B again"]);
    expect(state.touched).toEqual({ A: 100, B: 100, C: 100 });

    state = applyCanvasOps(state, ops({ op: "remove", panelId: "B" }), 200);
    expect(state.main.map((p) => p.id)).toEqual(["C"]);
    expect(state.touched).toEqual({ A: 100, C: 100 });

    const unchanged = applyCanvasOps(
      state,
      ops({ op: "clear", slot: "dock" }, { op: "replace", panelId: "nobody", panel: panel("X") }),
      300,
    );
    expect(unchanged).toBe(state);

    state = applyCanvasOps(
      state,
      ops({ op: "set", slot: "main", panel: panel("D") }, { op: "clear", slot: "hero" }),
      400,
    );
    expect(state.hero).toBeNull();
    expect(state.main.map((p) => p.id)).toEqual(["D"]);
    expect(state.touched).toEqual({ D: 400 });
  });

  it("replaces in place, first in the hero, then in main, then in the dock", () => {
    const start = applyCanvasOps(
      EMPTY_CANVAS,
      ops(
        { op: "append", slot: "dock", panel: panel("P") },
        { op: "append", slot: "main", panel: panel("Q") },
        { op: "append", slot: "main", panel: panel("P") },
      ),
      1,
    );
    const next = applyCanvasOps(start, ops({ op: "replace", panelId: "P", panel: panel("R") }), 2);
    expect(next.main.map((p) => p.id)).toEqual(["Q", "R"]);
    expect(next.dock.map((p) => p.id)).toEqual(["P"]);
    expect(next.touched.R).toBe(2);
    expect(start.main.map((p) => p.id)).toEqual(["Q", "P"]);
  });

  it("skips malformed operations and keeps applying the next ones", () => {
    const state = applyCanvasOps(
      EMPTY_CANVAS,
      ops(
        { op: "shuffle", slot: "main" },
        { op: "append", slot: "side", panel: panel("S") },
        { op: "set", slot: "main" },
        "x",
        {
          op: "append",
          slot: "dock",
          panel: panel("T"),
        },
      ),
      5,
    );
    expect(state.dock.map((p) => p.id)).toEqual(["T"]);
    expect(state.main).toEqual([]);
  });

  it("rebuilds from findings in the given order and ignores what is not a canvas", () => {
    expect(canvasFromFindings([{ canvas: {} }, { canvas: "text" }, { canvas: null }])).toBe(EMPTY_CANVAS);
    const state = canvasFromFindings([
      { createdAt: 10, canvas: ops({ op: "set", slot: "hero", panel: panel("old") }) },
      { createdAt: 20, canvas: ops({ op: "set", slot: "hero", panel: panel("new") }) },
    ]);
    expect(state.hero?.id).toBe("new");
    expect(state.touched.new).toBe(20);
  });
});
