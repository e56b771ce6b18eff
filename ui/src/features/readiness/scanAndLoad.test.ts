import { batchFailed, scanAndLoad } from "@/features/readiness/scanAndLoad";
import type { InstallBatchResult, PresetItem, PresetsOverview, ScanResult } from "@/native/records";
import { presetItem, toolkitSnapshot } from "@tests/fixtures/records";

function scanResult(overrides: Partial<ScanResult> = {}): ScanResult {
  return {
    retailPath: "/games/World of Warcraft/_retail_",
    toolkit: toolkitSnapshot({ featureGates: { "boss-tools": "member" } }),
    manifest: null,
    statuses: [],
    cleanupSuggestions: [],
    latestWarnings: [],
    latestCheckedAt: "2026-12-15T20:00:00+00:00",
    metadataPath: null,
    summary: "Scan complete. Required packages are ready.",
    ...overrides,
  };
}

const preset = (id: string, enforcement: string): PresetItem =>
  presetItem({ id, kind: "tr", enforcement, state: "pending" });
const overview = (...pending: PresetItem[]): PresetsOverview => ({ pending, accepted: [], backups: [] });

function api(result: ScanResult, presets: PresetsOverview | Error) {
  const calls: unknown[][] = [];
  return {
    calls,
    scan: async (retailPath?: string) => {
      calls.push(["scan", retailPath]);
      return result;
    },
    listPresets: async () => {
      calls.push(["list_presets"]);
      if (presets instanceof Error) throw presets.message;
      return presets;
    },
  };
}

describe("scanAndLoad", () => {
  it("adds the count of required configs to an announced scan", async () => {
    const two = await scanAndLoad(
      api(scanResult(), overview(preset("a", "Mandatory"), preset("b", "mandatory"), preset("c", "optional"))),
      "",
      true,
    );
    expect(two.statusText).toBe("Scan complete. Required packages are ready. 2 required configs need review.");
    const one = await scanAndLoad(api(scanResult(), overview(preset("a", "MANDATORY"))), "", true);
    expect(one.statusText).toBe("Scan complete. Required packages are ready. 1 required config need review.");
    const none = await scanAndLoad(api(scanResult(), overview()), "", true);
    expect(none.statusText).toBe("Scan complete. Required packages are ready.");
  });

  it("leaves the status line alone after a quiet scan with server data", async () => {
    const outcome = await scanAndLoad(api(scanResult(), overview(preset("a", "mandatory"))), "/f", false);
    expect(outcome.statusText).toBeUndefined();
    expect(outcome.toolkitLoaded).toBe(true);
    expect(outcome.featureGates["boss-tools"]).toBe("member");
    expect(outcome.wowPath).toBe("/games/World of Warcraft/_retail_");
  });

  it("shows the summary and warnings when there is no server data, announced or not", async () => {
    for (const announce of [true, false]) {
      const source = api(
        scanResult({
          toolkit: null,
          summary: "Sync server data before scanning.",
          latestWarnings: ["a", "Manifest b"],
        }),
        overview(),
      );
      const outcome = await scanAndLoad(source, "", announce);
      expect(outcome.statusText).toBe("Sync server data before scanning. a | Server data b");
      expect(outcome.presets).toBeNull();
      expect(source.calls).toEqual([["scan", undefined]]);
    }
  });

  it("sends the folder only when there is one and keeps no presets when they fail to load", async () => {
    const source = api(
      // A null list is more than the native side ever sends; the page copes with it all the same.
      scanResult({ retailPath: null, cleanupSuggestions: null as never, latestCheckedAt: null }),
      new Error("no session"),
    );
    const outcome = await scanAndLoad(source, "/wow/_retail_", true);
    expect(source.calls[0]).toEqual(["scan", "/wow/_retail_"]);
    expect(outcome.presets).toBeNull();
    expect(outcome.wowPath).toBeUndefined();
    expect(outcome.cleanupSuggestions).toEqual([]);
    expect(outcome.latestCheckedAt).toBeNull();
  });

  it("passes a failed scan on to the caller", async () => {
    const failing = { scan: () => Promise.reject("command scan not found"), listPresets: async () => overview() };
    await expect(scanAndLoad(failing, "", true)).rejects.toBe("command scan not found");
  });
});

describe("batchFailed", () => {
  const op = { success: true, message: "", backupCount: 0 };
  const batch = (successes: number, failures: number, skipped: number): InstallBatchResult => ({
    successes: Array(successes).fill(op),
    failures: Array(failures).fill(op),
    skipped: Array(skipped).fill(op),
    message: "",
  });
  it.each([
    [batch(1, 0, 0), false],
    [batch(0, 0, 0), false],
    [batch(2, 1, 0), true],
    [batch(0, 0, 1), true],
    [batch(1, 0, 1), false],
  ])("judges %j as failed: %s", (result, failed) => {
    expect(batchFailed(result)).toBe(failed);
  });
});
