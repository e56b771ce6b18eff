import { describe, expect, it } from "vitest";
import { COMPONENT_NAMES } from "@/features/coach/frameCatalog";
import { isCoachCanvas, isCoachFrame, isCoachPanel } from "@/features/coach/frameFormats";
import { checkFrameData, validateFrameSpec } from "@/features/coach/frameSpecCheck";
import { isolate } from "@/kit/isolate";

const one = (type: string, props: unknown, extra: Record<string, unknown> = {}) => ({
  root: "a",
  elements: { a: { type, props, ...extra } },
});

function message(spec: unknown): string {
  const result = validateFrameSpec(spec);
  if (result.ok) throw new Error("expected the check to fail");
  return result.message;
}

function checkedProps(type: string, props: unknown): Record<string, unknown> {
  const result = validateFrameSpec(one(type, props));
  if (!result.ok) throw new Error(result.message);
  return result.value.elements.a!.props;
}

describe("coach spec check", () => {
  it("lists the whole catalogue when an element names an unknown component", () => {
    expect(COMPONENT_NAMES).toHaveLength(22);
    expect(message(one("Script", {}))).toBe(
      `data.spec.${isolate("elements.a.type")} must be one of: ${COMPONENT_NAMES.join(", ")}`,
    );
    expect(COMPONENT_NAMES[0]).toBe("CoachFrame");
    expect(COMPONENT_NAMES[21]).toBe("SourceLink");
  });

  it.each([
    ["a spec that is not an object", [], "data.spec must be an object"],
    ["no elements", { root: "a", elements: {} }, "data.spec.elements must contain at least one element"],
    [
      "121 elements",
      {
        root: "e0",
        elements: Object.fromEntries(Array.from({ length: 121 }, (_, i) => [`e${i}`, { type: "Section", props: {} }])),
      },
      "data.spec.elements must contain at most 120 elements",
    ],
    ["props given as an array", one("Section", []), "data.spec.elements.a.props must be an object"],
    [
      "an evidence table without rows",
      one("EvidenceTable", {}),
      "data.spec.elements.a.props: EvidenceTable requires items[] or rows[]",
    ],
    [
      "a callout without a name",
      one("PlayerCallout", { summary: "x" }),
      "data.spec.elements.a.props: PlayerCallout requires player or name",
    ],
    [
      "a source tray without sources",
      one("SourceTray", {}),
      "data.spec.elements.a.props: SourceTray requires citations[] or sources[]",
    ],
    [
      "31 children",
      { root: "a", elements: { a: { type: "Section", props: {}, children: Array(31).fill("a") } } },
      "data.spec.elements.a.children must have at most 30 items",
    ],
    [
      "an empty child key",
      { root: "a", elements: { a: { type: "Section", props: {}, children: ["a", ""] } } },
      "data.spec.elements.a.children[1] must be a 1-80 char string",
    ],
    [
      "a key of 81 characters",
      { root: "a", elements: { ["k".repeat(81)]: { type: "Section", props: {} } } },
      `element key ${"k".repeat(81)} must be 1-80 chars`,
    ],
    [
      "an unknown priority word",
      one("ActionDock", { items: [{ action: "go", priority: "later" }] }),
      "data.spec.elements.a.props.items.0.priority: unknown priority: later",
    ],
  ])("refuses %s", (_, spec, expected) => {
    expect(message(spec)).toBe(expected);
  });

  it("names the failing property path and the tree problems", () => {
    expect(message(one("RaidAlert", { title: "   " }))).toMatch(/^data\.spec\.elements\.a\.props\.title: /);
    expect(message(one("Section", {}, { repeat: { statePath: "rows" } }))).toMatch(
      /^data\.spec\.elements\.a\.repeat\.statePath: /,
    );
    expect(message({ root: "missing", elements: { a: { type: "Section", props: {} } } })).toMatch(
      /^data\.spec: .*missing/,
    );
    expect(message({ root: "a", elements: { a: { type: "Section", props: {}, children: ["ghost"] } } })).toMatch(
      /^data\.spec\.elements\.a: .*ghost/,
    );
    expect(
      message({
        root: "a",
        elements: {
          a: { type: "Section", props: {}, children: ["b"] },
          b: { type: "Section", props: {}, children: ["a"] },
        },
      }),
    ).toMatch(/^data\.spec\.elements\.a: /);
  });

  it("keeps unreachable elements, applies defaults and drops bindings and unknown keys", () => {
    const result = validateFrameSpec({
      root: "a",
      elements: {
        a: {
          type: "CoachFrame",
          props: { title: "  Pull 12  ", extra: 1 },
          on: { press: { action: "x" } },
          watch: { "/x": {} },
        },
        lonely: { type: "FrameGrid", props: {} },
      },
    });
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(result.value.elements.a).toEqual({
      type: "CoachFrame",
      props: { title: "Pull 12", severity: "info", density: "comfortable" },
    });
    expect(result.value.elements.lonely!.props).toEqual({ columns: 2, density: "comfortable", gap: "normal" });
    expect(checkedProps("RaidAlert", { title: "Soak" }).severity).toBe("warning");
  });

  it.each([
    ["Trending Down", "warning"],
    ["  OKAY ", "success"],
    ["sparkly", "default"],
    [null, "default"],
    ["", "default"],
  ])("reads the tone %j as %s", (tone, expected) => {
    expect(checkedProps("InsightCard", { title: "t", tone }).tone).toBe(expected);
  });

  it("refuses a tone that is not text", () => {
    expect(message(one("InsightCard", { title: "t", tone: 3 }))).toMatch(/^data\.spec\.elements\.a\.props\.tone: /);
  });

  it.each([
    [0, "critical"],
    [-4, "critical"],
    [1, "high"],
    [2, "normal"],
    [7, "low"],
    ["P-1", "high"],
    ["must fix", "critical"],
    ["med", "normal"],
  ])("reads the priority %j as %s", (priority, expected) => {
    const props = checkedProps("ActionDock", { items: [{ action: "go", priority }] }) as {
      items: { priority: string }[];
    };
    expect(props.items[0]!.priority).toBe(expected);
  });

  it("checks the data of a frame: spec first, then state, then summary", () => {
    const spec = one("Section", {});
    expect(checkFrameData({ spec, state: { rows: [1] }, summary: "  short " })).toEqual({
      ok: true,
      value: {
        spec: { root: "a", elements: { a: { type: "Section", props: {} } } },
        state: { rows: [1] },
        summary: "short",
      },
    });
    expect(checkFrameData({ spec })).toMatchObject({ ok: true, value: { state: {} } });
    expect(checkFrameData({ spec: [], state: [] })).toEqual({ ok: false, message: "data.spec must be an object" });
    expect(checkFrameData({ spec, state: [], summary: 4 }).ok).toBe(false);
    expect(checkFrameData({ spec, summary: "x".repeat(1201) }).ok).toBe(false);
  });

  it("recognises the three forms by version and kind only", () => {
    const data = { spec: one("Section", {}) };
    expect(isCoachFrame({ v: 3, kind: "coach-ui-frame", title: "x".repeat(500), data })).toBe(true);
    expect(isCoachFrame({ v: 3, kind: "coach-ui-frame", data: 0 })).toBe(false);
    expect(isCoachFrame({ v: 2, kind: "coach-ui-frame", data })).toBe(false);
    expect(isCoachPanel({ v: 2, kind: "coach-ui", data })).toBe(true);
    expect(isCoachPanel([2])).toBe(false);
    expect(isCoachCanvas({ v: 1, kind: "coach-ui-canvas", ops: [] })).toBe(true);
    expect(isCoachCanvas({ v: 1, kind: "coach-ui-canvas", ops: {} })).toBe(false);
  });
});
