// What one readiness scan found, as the frame keeps it.
import type { CleanupSuggestion, PackageStatus, PresetsOverview } from "@/native/records";
import type { FeatureGates } from "@/native/types";

export interface ScanOutcome {
  statuses: PackageStatus[];
  cleanupSuggestions: CleanupSuggestion[];
  latestWarnings: string[];
  latestCheckedAt: string | null;
  toolkitLoaded: boolean;
  featureGates: FeatureGates;
  presets: PresetsOverview | null;
  // Set only when the scan used a folder.
  wowPath?: string;
  // Set only when the status line should change.
  statusText?: string;
}
