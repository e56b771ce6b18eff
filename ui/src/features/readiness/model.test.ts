import { checkedAtText, configRows, nextActions, packageRowModel, readinessModel } from "@/features/readiness/model";
import { row } from "@tests/fixtures/readinessRows";
import type { PackageStatus, PresetsOverview } from "@/native/records";
import { isolate } from "@/kit/isolate";

const status = (overrides: Partial<PackageStatus> & { pkg?: Record<string, unknown> }): PackageStatus =>
  ({
    package: {
      id: "BossMods",
      name: "Boss Mods",
      kind: "",
      version: "",
      required: true,
      source: { type: "" },
      ...overrides.pkg,
    },
    status: "Missing",
    installedVersion: null,
    isInstalled: false,
    details: "Not installed.",
    canInstall: true,
    ...overrides,
  }) as PackageStatus;

describe("packageRowModel", () => {
  it.each([
    ["installed without a version", { isInstalled: true }, "unknown"],
    ["not installed", {}, "-"],
    ["installed at a version", { isInstalled: true, installedVersion: "1.2" }, "1.2"],
  ])("shows the installed version of a package %s", (_, overrides, shown) => {
    expect(packageRowModel(status(overrides)).installedVersion).toBe(shown);
  });

  // A status the app could fix by its words is offered only when the scan says so, and the other way round.
  it.each([
    ["a missing package the scan cannot fix", { status: "Missing", installable: false }, false],
    ["a ready package the scan would fix", { status: "Ready", installable: true }, true],
  ] as const)("takes whether %s is installable from the scan", (_, overrides, installable) => {
    expect(packageRowModel(status(overrides)).installable).toBe(installable);
  });

  it("fills empty kind, version and source with their stand-ins", () => {
    expect(packageRowModel(status({}))).toMatchObject({ kind: "addon", requiredVersion: "-", source: "-" });
  });
});

describe("configRows", () => {
  const presets = {
    pending: [
      { id: "a", target: "  ", version: "2", enforcement: "Mandatory" },
      { id: "b", target: "Plater", version: "3", enforcement: "mandatory", previousVersion: "2" },
      { id: "c", target: "Details", version: "1", enforcement: "mandatory", state: "declined", previousVersion: "0" },
      { id: "d", target: "Skipped", version: "1", enforcement: "optional" },
      { id: "e", target: "Unset", version: "1" },
    ],
    accepted: [{ id: "f", target: "Elv", version: "", enforcement: "MANDATORY" }],
    backups: [],
  } as unknown as PresetsOverview;

  it("turns mandatory pending and accepted presets into config rows in that order", () => {
    const rows = configRows(presets);
    expect(rows.map((r) => [r.id, r.name, r.status, r.installedVersion, r.requiredVersion])).toEqual([
      ["preset:a", `${isolate("a")} config`, "Missing", "-", "2"],
      ["preset:b", `${isolate("Plater")} config`, "Update Required", "2", "3"],
      ["preset:c", `${isolate("Details")} config`, "Update Required", "0", "1"],
      ["preset:f", `${isolate("Elv")} config`, "Ready", "accepted", "-"],
    ]);
    expect(rows.map((r) => r.details)).toEqual([
      "Required guild config has not been applied. Open Configs to review and stage it.",
      "Applied v2, required v3. Open Configs to review and stage the update.",
      "Required guild config was declined. Open Configs to review and apply it before raid.",
      "Required guild config has been accepted and staged.",
    ]);
  });

  it("makes no rows without a presets list", () => {
    expect(configRows(null)).toEqual([]);
  });
});

describe("readinessModel", () => {
  it("is in setup with no rows, every list empty", () => {
    const summary = readinessModel([]);
    expect(summary.state).toBe("setup");
    expect(nextActions(summary)).toEqual([]);
    expect([summary.requiredReady, summary.requiredTotal]).toEqual([0, 0]);
  });

  it("stays ready while optional installable rows remain, and offers them as next actions", () => {
    const summary = readinessModel([
      row({ id: "Core" }),
      row({ id: "Extra", required: false, status: "Optional Missing" }),
    ]);
    expect(summary.state).toBe("ready");
    expect(summary.bulkInstallable.map((r) => r.id)).toEqual(["Extra"]);
    expect(summary.optional.map((r) => r.id)).toEqual(["Extra"]);
  });

  it("keeps the excluded ids out of the bulk update", () => {
    const rows = ["ExwindTools", "EXBoss", "MythicDungeonCasts", "exboss"].map((id) => row({ id, status: "Missing" }));
    expect(readinessModel(rows).bulkInstallable.map((r) => r.id)).toEqual(["exboss"]);
  });

  it("lists a required row that nothing can fix as attention, after the fixable ones", () => {
    const rows = [
      row({ id: "Unknown", status: "Unknown", canInstall: false }),
      row({ id: "Manual", status: "Missing", canInstall: false }),
      row({ id: "Excluded", status: "Missing" }),
      row({ id: "Fixable", status: "Update Required" }),
      row({ id: "Outside", status: "Install externally", canInstall: false }),
      row({ id: "preset:p", source: "qmw-preset", kind: "config", status: "Missing", canInstall: false }),
    ];
    rows[2]!.id = "EXBoss";
    const summary = readinessModel(rows);
    expect(summary.state).toBe("attention");
    expect(summary.requiredReady).toBe(0);
    expect(nextActions(summary).map((r) => r.id)).toEqual([
      "Fixable",
      "Outside",
      "preset:p",
      "Unknown",
      "Manual",
      "EXBoss",
    ]);
  });
});

describe("checkedAtText", () => {
  it("shows never, the text itself when it is no date, and a local clock time otherwise", () => {
    expect(checkedAtText(null)).toBe("never");
    expect(checkedAtText("yesterday-ish")).toBe("yesterday-ish");
    expect(checkedAtText("2026-12-15T18:05:00Z")).toMatch(/^\d{1,2}[:.]05/);
  });
});
