// The records the native commands answer with, as far as the page reads them.
import type { PresetBackup, PresetImpact } from "@/features/presets/types";

export type ViewerTier = "pug" | "member" | "raider" | "officer";

export interface AuthViewer {
  state: string;
  tier: string;
  discordId?: string | null;
  username?: string | null;
  avatar?: string | null;
  roles: string[];
  method: string;
  guildName?: string | null;
  lastResolvedAt?: string | null;
}

export interface PackageSource {
  type?: string;
  [key: string]: unknown;
}

export interface ManagedPackage {
  id: string;
  name: string;
  kind?: string;
  source?: PackageSource;
  version?: string;
  required: boolean;
  tier?: string;
  notes?: string | null;
  [key: string]: unknown;
}

export interface PackageStatus {
  package: ManagedPackage;
  status: string;
  installedVersion?: string | null;
  isInstalled: boolean;
  needsUpdate: boolean;
  canInstall: boolean;
  action: string;
  details: string;
}

export interface RetiredItem {
  id: string;
  kind: string;
  name: string;
  [key: string]: unknown;
}

export interface CleanupSuggestion {
  item: RetiredItem;
  fingerprint: string;
  installed: boolean;
  canRemove: boolean;
  details: string;
}

export type FeatureGates = Record<string, string>;

export interface ToolkitSnapshot {
  version?: string;
  featureGates?: FeatureGates | null;
  [key: string]: unknown;
}

export interface ScanResult {
  retailPath?: string | null;
  toolkit?: ToolkitSnapshot | null;
  manifest?: unknown;
  statuses: PackageStatus[];
  cleanupSuggestions?: CleanupSuggestion[] | null;
  latestWarnings: string[];
  latestCheckedAt?: string | null;
  metadataPath?: string | null;
  summary: string;
}

export interface PresetItem {
  id: string;
  target: string;
  kind: string;
  version: string;
  enforcement: string;
  description?: string | null;
  tier?: string;
  state: string;
  previousVersion?: string | null;
  impact?: PresetImpact;
}

export interface AcceptedPresetItem {
  id: string;
  target: string;
  version: string;
  enforcement: string;
  tier?: string;
  acceptedAt: string;
  backupId: string;
}

export interface PresetsOverview {
  pending: PresetItem[];
  accepted: AcceptedPresetItem[];
  backups: PresetBackup[];
  /** Set when the command had more to say, such as an unreadable state file kept aside. */
  notice?: string;
}

export interface OperationResult {
  success: boolean;
  message: string;
  backupCount: number;
}

export interface InstallBatchResult {
  successes: OperationResult[];
  failures: OperationResult[];
  skipped: OperationResult[];
  message: string;
}

export type { AppRelease, AppUpdateStatus, StagedAppUpdate } from "@/features/app-update/types";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  defaultPath?: string;
  directory?: boolean;
  multiple?: boolean;
  filters?: DialogFilter[];
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type ResizeDirection =
  "East" | "North" | "NorthEast" | "NorthWest" | "South" | "SouthEast" | "SouthWest" | "West";

export interface WebviewWindowOptions {
  label: string;
  url: string;
  title?: string;
  width?: number;
  height?: number;
  minWidth?: number;
  minHeight?: number;
  resizable?: boolean;
  decorations?: boolean;
  transparent?: boolean;
  shadow?: boolean;
  alwaysOnTop?: boolean;
  skipTaskbar?: boolean;
  focus?: boolean;
  visible?: boolean;
}
