import type { Placement } from "@/app/tour/steps";

export interface Rect {
  top: number;
  left: number;
  width: number;
  height: number;
}

export const TIP_WIDTH = 360;
export const TIP_HEIGHT = 240;
const MARGIN = 20;
const GAP = 14;
const HOLE_PADDING = 8;

export function holeAround(target: Rect): Rect {
  return {
    top: target.top - HOLE_PADDING,
    left: target.left - HOLE_PADDING,
    width: target.width + 2 * HOLE_PADDING,
    height: target.height + 2 * HOLE_PADDING,
  };
}

export type TipPosition =
  | { placement: "center" }
  | { placement: Exclude<Placement, "center">; top?: number; bottom?: number; left?: number; right?: number };

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

// Where the tip card goes beside the hole, flipped when it would leave the window.
export function tipPosition(hole: Rect | null, placement: Placement | undefined, viewport: { width: number; height: number }): TipPosition {
  if (!hole || placement === "center") return { placement: "center" };
  const holeBottom = hole.top + hole.height;
  const holeRight = hole.left + hole.width;
  const passesBottom = holeBottom + GAP + TIP_HEIGHT > viewport.height - MARGIN;
  const fitsAbove = hole.top - GAP - TIP_HEIGHT >= MARGIN;
  let side: Exclude<Placement, "center"> = placement ?? "bottom";
  if (side === "bottom" && passesBottom && fitsAbove) side = "top";
  if (side === "right" && holeRight + GAP + TIP_WIDTH > viewport.width - MARGIN) side = passesBottom ? "top" : "bottom";

  const sideTop = clamp(hole.top, MARGIN, viewport.height - TIP_HEIGHT - MARGIN);
  const belowLeft = clamp(hole.left, MARGIN, viewport.width - TIP_WIDTH - MARGIN);
  switch (side) {
    case "right":
      return { placement: side, top: sideTop, left: holeRight + GAP };
    case "left":
      return { placement: side, top: sideTop, right: viewport.width - hole.left + GAP };
    case "bottom":
      return { placement: side, top: clamp(holeBottom + GAP, MARGIN, viewport.height - TIP_HEIGHT - MARGIN), left: belowLeft };
    case "top":
      return { placement: side, bottom: Math.max(viewport.height - hole.top + GAP, MARGIN), left: belowLeft };
  }
}
