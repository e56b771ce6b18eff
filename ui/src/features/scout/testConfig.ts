// The scout settings the service starts from, for tests that need a stored set.
import type { ScoutConfig } from "@/native/records";

export const scoutConfig = (extra: Partial<ScoutConfig> = {}): ScoutConfig => ({
  primaryZoneInput: "latest",
  primaryZoneId: -1,
  primaryRaidSegment: "all",
  fallbackZoneInput: "",
  fallbackZoneId: null,
  fallbackRaidSegment: "all",
  parseDifficulty: "heroic",
  threshold: 75,
  passThreshold: 50,
  coverageRatio: 0.5,
  ...extra,
});
