import { TOUR_STEPS, tourEyebrow } from "@/app/tour/steps";
import { holeAround, tipBox, tipPosition } from "@/app/tour/tipPosition";
import { advancedTour, startedTour } from "@/app/tour/useTour";

const viewport = { width: 1120, height: 720 };

describe("tour steps", () => {
  it("walks the views in order with their targets", () => {
    expect(TOUR_STEPS.map((step) => [step.id, step.view, step.target])).toEqual([
      ["welcome", "check", '[data-tour="brand"]'],
      ["raid-check", "check", '[data-tour="hero"]'],
      ["packages", "packages", '[data-tour="addons-header"]'],
      ["scout", "scout", '[data-tour="scout-header"]'],
      ["configs", "presets", '[data-tour="configs-header"]'],
      ["bosses", "bosses", null],
      ["ingame", "presets", null],
      ["settings", "settings", '[data-tour="nav-settings"]'],
    ]);
    expect(tourEyebrow(0)).toBe("Tour · 1 of 8");
  });

  it("stays on the first step going back and ends past the last", () => {
    expect(advancedTour(startedTour(), -1)).toEqual({ tourOpen: true, stepIndex: 0, completeOpen: false });
    const last = { tourOpen: true, stepIndex: 7, completeOpen: false };
    expect(advancedTour(last, 1)).toEqual({ tourOpen: false, stepIndex: 7, completeOpen: true });
    expect(advancedTour({ ...last, stepIndex: 3 }, 1).stepIndex).toBe(4);
  });
});

describe("tip position", () => {
  it("grows the hole by 8 px on every side", () => {
    expect(holeAround({ top: 100, left: 50, width: 200, height: 40 })).toEqual({
      top: 92,
      left: 42,
      width: 216,
      height: 56,
    });
  });

  it("centres without a hole or for centred steps", () => {
    expect(tipPosition(null, "bottom", viewport)).toEqual({ placement: "center" });
    expect(tipPosition({ top: 0, left: 0, width: 10, height: 10 }, "center", viewport)).toEqual({
      placement: "center",
    });
  });

  it("puts the tip below the hole, clamped into the window", () => {
    expect(tipPosition({ top: 100, left: 900, width: 100, height: 40 }, "bottom", viewport)).toEqual({
      placement: "bottom",
      top: 154,
      left: 740,
    });
  });

  it("turns bottom into top for a target low in a small window when it fits above", () => {
    const hole = { top: 400, left: 100, width: 200, height: 40 };
    expect(tipPosition(hole, "bottom", { width: 800, height: 600 })).toEqual({
      placement: "top",
      bottom: 214,
      left: 100,
    });
    // No room above either: it stays below, clamped to the bottom margin.
    expect(
      tipPosition({ top: 200, left: 100, width: 200, height: 300 }, "bottom", { width: 800, height: 600 }),
    ).toEqual({
      placement: "bottom",
      top: 340,
      left: 100,
    });
  });

  it("moves a right tip below or above when it would pass the right margin", () => {
    const nearRight = { top: 100, left: 800, width: 200, height: 40 };
    expect(tipPosition(nearRight, "right", viewport).placement).toBe("bottom");
    expect(tipPosition({ ...nearRight, top: 500 }, "right", viewport).placement).toBe("top");
    expect(tipPosition({ top: 10, left: 10, width: 200, height: 40 }, "right", viewport)).toEqual({
      placement: "right",
      top: 20,
      left: 224,
    });
  });

  it("places a card taller than 240 px by its real height, so it stays inside the window", () => {
    const small = { width: 940, height: 620 };
    expect(tipBox(180)).toEqual({ width: 360, height: 240 });
    expect(tipPosition({ top: 200, left: 240, width: 700, height: 120 }, "bottom", small, tipBox(400))).toEqual({
      placement: "bottom",
      top: 200,
      left: 240,
    });
    // Placed above a low target, its top edge still keeps the margin.
    expect(tipPosition({ top: 560, left: 600, width: 300, height: 40 }, "right", small, tipBox(560))).toEqual({
      placement: "top",
      bottom: 40,
      left: 560,
    });
  });
});
