import { filterRows, kindCounts, statusCounts } from "@/features/readiness/packageFilters";
import { row } from "@tests/fixtures/readinessRows";

const rows = [
  row({ id: "Ready", name: "Boss Mods" }),
  row({ id: "Update", name: "Raid Timers", status: "Update Required" }),
  row({ id: "Unknown", name: "Odd Optional", required: false, status: "Unknown" }),
  row({ id: "OptMissing", name: "Class Colours", required: false, status: "Optional Missing" }),
  row({ id: "Icons", name: "Raid Icons", kind: "icons", status: "Missing" }),
  row({ id: "Asset", name: "Sound Pack", kind: "import" }),
  row({ id: "Profile", name: "UI Profile", kind: "profile", required: false }),
];

const ids = (list: typeof rows) => list.map((r) => r.id);

describe("package filters", () => {
  it("counts over all rows, whatever is shown", () => {
    expect(statusCounts(rows)).toEqual({ all: 7, attention: 3, ready: 3, optional: 3 });
    expect(kindCounts(rows)).toEqual({ all: 7, addon: 5, asset: 1, config: 1 });
  });

  it.each([
    ["attention", "all", "", ["Update", "Unknown", "Icons"]],
    ["ready", "all", "", ["Ready", "Asset", "Profile"]],
    ["optional", "all", "", ["Unknown", "OptMissing", "Profile"]],
    ["all", "addon", "", ["Ready", "Update", "Unknown", "OptMissing", "Icons"]],
    ["all", "config", "", ["Profile"]],
    ["all", "all", "RAID", ["Update", "Icons"]],
    ["attention", "addon", "raid", ["Update", "Icons"]],
    ["ready", "asset", "boss", []],
  ] as const)("status %s, kind %s, search %j shows %j in scan order", (status, kind, search, shown) => {
    expect(ids(filterRows(rows, status, kind, search))).toEqual(shown);
  });

  it("searches names only", () => {
    expect(filterRows(rows, "all", "all", "details")).toEqual([]);
  });
});
