import type { ReadinessRow } from "@/features/readiness/model";

// Where each row stands among a list's entries, counted from 1, when the open row's detail is an
// entry of its own right after it: what a long list tells a screen reader of the rows it does not draw.
export type RowPlaces = { count: number; placeOf: (index: number) => number };

export function rowPlaces(rows: readonly ReadinessRow[], openId: string | null): RowPlaces {
  const open = openId === null ? -1 : rows.findIndex((row) => row.id === openId);
  return {
    count: rows.length + (open >= 0 ? 1 : 0),
    placeOf: (index) => index + 1 + (open >= 0 && index > open ? 1 : 0),
  };
}
