import { contrastRatio, textColorOn } from "@/kit/contrast";
import { GAME_CLASS_COLORS, UNKNOWN_CLASS_COLOR } from "@/kit/game-class-colors";

describe("text on a colour", () => {
  it("measures contrast as WCAG does", () => {
    expect(contrastRatio("#000", "#ffffff")).toBeCloseTo(21);
    expect(contrastRatio("#ffffff", "#f5272b")).toBeCloseTo(4.03, 2);
    expect(contrastRatio("#888", "#888888")).toBe(1);
  });

  it.each(Object.entries({ ...GAME_CLASS_COLORS, unknown: UNKNOWN_CLASS_COLOR }))(
    "reads at 4.5:1 or better on the %s colour",
    (_, colour) => {
      expect(contrastRatio(colour, textColorOn(colour))).toBeGreaterThanOrEqual(4.5);
    },
  );
});
