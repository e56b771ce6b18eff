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

export interface Size {
  width: number;
  height: number;
}

// The tip is laid out as at least 360 × 240; a taller card (a longer text) is placed by its real height so it
// never runs past the window's edge.
export function tipBox(measuredHeight: number | null): Size {
  return { width: TIP_WIDTH, height: Math.max(TIP_HEIGHT, measuredHeight ?? 0) };
}

export type TipPosition =
  | { placement: "center" }
  | { placement: Exclude<Placement, "center">; top?: number; bottom?: number; left?: number; right?: number };

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

// Where the tip card goes beside the hole, flipped when it would leave the window.
export function tipPosition(
  hole: Rect | null,
  placement: Placement | undefined,
  viewport: Size,
  tip: Size = tipBox(null),
): TipPosition {
  if (!hole || placement === "center") return { placement: "center" };
  const holeBottom = hole.top + hole.height;
  const holeRight = hole.left + hole.width;
  const passesBottom = holeBottom + GAP + tip.height > viewport.height - MARGIN;
  const fitsAbove = hole.top - GAP - tip.height >= MARGIN;
  let side: Exclude<Placement, "center"> = placement ?? "bottom";
  if (side === "bottom" && passesBottom && fitsAbove) side = "top";
  if (side === "right" && holeRight + GAP + tip.width > viewport.width - MARGIN) side = passesBottom ? "top" : "bottom";

  const lowestTop = viewport.height - tip.height - MARGIN;
  const sideTop = clamp(hole.top, MARGIN, lowestTop);
  const belowLeft = clamp(hole.left, MARGIN, viewport.width - tip.width - MARGIN);
  switch (side) {
    case "right":
      return { placement: side, top: sideTop, left: holeRight + GAP };
    case "left":
      return {
        placement: side,
        top: sideTop,
        right: clamp(viewport.width - hole.left + GAP, MARGIN, viewport.width - tip.width - MARGIN),
      };
    case "bottom":
      return { placement: side, top: clamp(holeBottom + GAP, MARGIN, lowestTop), left: belowLeft };
    case "top":
      return { placement: side, bottom: clamp(viewport.height - hole.top + GAP, MARGIN, lowestTop), left: belowLeft };
  }
}
