// The Packages view's filters: which rows each choice admits, and the counts over all rows.
import { kindOf, type PackageKind } from "@/kit/labels";
import { isOptional, needsAction, type ReadinessRow } from "@/features/readiness/model";

export type StatusFilter = "all" | "attention" | "ready" | "optional";
export type KindFilter = "all" | PackageKind;

export const STATUS_FILTERS: { value: StatusFilter; label: string }[] = [
  { value: "all", label: "All" },
  { value: "attention", label: "Needs action" },
  { value: "ready", label: "Ready" },
  { value: "optional", label: "Optional" },
];

export const KIND_FILTERS: { value: KindFilter; label: string }[] = [
  { value: "all", label: "Any kind" },
  { value: "addon", label: "Addons" },
  { value: "asset", label: "Assets" },
  { value: "config", label: "Configs" },
];

const STATUS_TESTS: Record<StatusFilter, (row: ReadinessRow) => boolean> = {
  all: () => true,
  attention: needsAction,
  ready: (row) => row.status === "Ready",
  optional: isOptional,
};

const admitsKind = (filter: KindFilter, row: ReadinessRow) => filter === "all" || kindOf(row.kind) === filter;

export function statusCounts(rows: ReadinessRow[]): Record<StatusFilter, number> {
  const count = (filter: StatusFilter) => rows.filter(STATUS_TESTS[filter]).length;
  return { all: rows.length, attention: count("attention"), ready: count("ready"), optional: count("optional") };
}

export function kindCounts(rows: ReadinessRow[]): Record<KindFilter, number> {
  const count = (filter: KindFilter) => rows.filter((row) => admitsKind(filter, row)).length;
  return { all: rows.length, addon: count("addon"), asset: count("asset"), config: count("config") };
}

export function filterRows(
  rows: ReadinessRow[],
  status: StatusFilter,
  kind: KindFilter,
  search: string,
): ReadinessRow[] {
  const needle = search.toLowerCase();
  return rows.filter(
    (row) =>
      STATUS_TESTS[status](row) && admitsKind(kind, row) && (needle === "" || row.name.toLowerCase().includes(needle)),
  );
}
