// One wrapper per command the page calls: the parameters go under the command's argument keys,
// nothing is added. The names are the command table's own (commandTable.ts), so a name the table
// lacks, or one only tooling calls, does not compile.
import { invoke } from "@/native/bridge";
import type { COMMAND_TABLE } from "@/native/commandTable";
import type {
  AddonUpdateCheck,
  AppUpdateStatus,
  AuthViewer,
  CoachActivityPage,
  CoachAskAccepted,
  CoachDossierPage,
  CoachFinding,
  CoachFindingsPage,
  CoachGuildReportsPage,
  CoachReportFightsPage,
  CoachSessionInfo,
  InstallBatchResult,
  OperationResult,
  PresetsOverview,
  RaidSignup,
  RaidSignupList,
  ResolvedZone,
  ScanResult,
  ScoreRequest,
  ScoreResponse,
  ScoutConfig,
  ScoutSnapshot,
  StagedAppUpdate,
  ZoneSummary,
} from "@/native/records";
import type { OpenDialogOptions, ResizeDirection, SaveDialogOptions, WebviewWindowOptions } from "@/native/types";

type Table = typeof COMMAND_TABLE;
type PageCommand = { [Name in keyof Table]: Table[Name]["use"] extends "page" ? Name : never }[keyof Table];

type Args = Record<string, unknown>;

// Optional arguments the caller leaves out are not sent at all.
function send<T>(name: string, args: Args = {}): Promise<T> {
  const present = Object.fromEntries(Object.entries(args).filter(([, value]) => value !== undefined));
  return invoke<T>(name, present);
}

const call = <T>(name: PageCommand, args?: Args) => send<T>(name, args);

export const ipcApi = {
  // Session and sign-in
  authViewer: () => call<AuthViewer>("auth_viewer"),
  authSignInDiscord: () => call<AuthViewer>("auth_sign_in_discord"),
  authCancelSignIn: () => call<null>("auth_cancel_sign_in"),
  authRefreshRoles: () => call<AuthViewer>("auth_refresh_roles"),
  authLogout: () => call<AuthViewer>("auth_logout"),

  // Game folder
  resolveWowPath: (requestedPath?: string) => call<string | null>("resolve_wow_path", { requestedPath }),
  normalizeWowPath: (path: string) => call<string | null>("normalize_wow_path", { path }),

  // Readiness scan and server data
  scan: (retailPath?: string) => call<ScanResult>("scan", { retailPath }),

  // Package installation, sources and cleanup
  installPackage: (packageId: string, retailPath: string) =>
    call<InstallBatchResult>("install_package", { packageId, retailPath }),
  installWhere: (kind: string, retailPath: string, excludedPackageIds: string[] = []) =>
    call<InstallBatchResult>("install_where", { kind, retailPath, excludedPackageIds }),
  updateQmwAddons: (retailPath: string) => call<InstallBatchResult>("update_qmw_addons", { retailPath }),
  checkQmwAddonUpdates: (retailPath?: string) => call<AddonUpdateCheck>("check_qmw_addon_updates", { retailPath }),
  keepRetiredItem: (kind: string, id: string, fingerprint: string) =>
    // null, or a notice such as an unreadable state file kept aside.
    call<string | null>("keep_retired_item", { kind, id, fingerprint }),
  removeRetiredItem: (id: string, retailPath: string) =>
    call<OperationResult>("remove_retired_item", { id, retailPath }),
  openPackageSource: (packageId: string) => call<null>("open_package_source", { packageId }),

  // Saved-variables presets
  listPresets: () => call<PresetsOverview>("list_presets"),
  acceptPreset: (presetId: string, retailPath?: string, audioCuesEnabled?: boolean) =>
    call<PresetsOverview>("accept_preset", { presetId, retailPath, audioCuesEnabled }),
  declinePreset: (presetId: string) => call<PresetsOverview>("decline_preset", { presetId }),
  restorePresetBackup: (backupId: string) => call<number>("restore_preset_backup", { backupId }),

  // Recruit scout and raid sign-ups
  scoutLoadConfig: () => call<ScoutConfig>("scout_load_config"),
  scoutSaveConfig: (config: ScoutConfig) => call<null>("scout_save_config", { config }),
  scoutDecodeSnapshot: (text: string) => call<ScoutSnapshot>("scout_decode_snapshot", { text }),
  scoutZones: () => call<ZoneSummary[]>("scout_zones"),
  scoutResolveZone: (input: string) => call<ResolvedZone | null>("scout_resolve_zone", { input }),
  scoutScore: (request: ScoreRequest) => call<ScoreResponse>("scout_score", { request }),
  raidSignups: () => call<RaidSignupList>("raid_signups"),
  raidSignupMarkAttendance: (id: string, attendance: string) =>
    call<RaidSignup>("raid_signup_mark_attendance", { id, attendance }),
  raidSignupDelete: (id: string) => call<null>("raid_signup_delete", { id }),

  // Raid coach
  coachStartSession: (guildSlug: string) => call<CoachSessionInfo>("coach_start_session", { guildSlug }),
  coachStopSession: (guildSlug: string) => call<null>("coach_stop_session", { guildSlug }),
  coachAsk: (guildSlug: string, text: string) => call<CoachAskAccepted>("coach_ask", { guildSlug, text }),
  coachClear: (guildSlug: string) => call<null>("coach_clear", { guildSlug }),
  coachListFindings: (guildSlug: string, sinceMs?: number) =>
    call<CoachFindingsPage>("coach_list_findings", { guildSlug, sinceMs }),
  coachListActivity: (guildSlug: string, sinceMs?: number) =>
    call<CoachActivityPage>("coach_list_activity", { guildSlug, sinceMs }),
  coachListDossiers: (guildSlug: string, limit?: number) =>
    call<CoachDossierPage>("coach_list_dossiers", { guildSlug, limit }),
  coachListGuildReports: (guildSlug: string, limit?: number) =>
    call<CoachGuildReportsPage>("coach_list_guild_reports", { guildSlug, limit }),
  coachListReportFights: (reportCode: string) =>
    call<CoachReportFightsPage>("coach_list_report_fights", { reportCode }),
  coachStartEventStreams: (guildSlug: string) => call<null>("coach_start_event_streams", { guildSlug }),
  coachStopEventStreams: () => call<null>("coach_stop_event_streams"),
  coachExportFindings: (path: string, guildSlug: string, findings: CoachFinding[]) =>
    call<null>("coach_export_findings", { path, guildSlug, findings }),

  // Application self-update
  checkAppUpdate: () => call<AppUpdateStatus>("check_app_update"),
  downloadAppUpdate: () => call<StagedAppUpdate>("download_app_update"),
  installAppUpdate: (staged: StagedAppUpdate, mode = "silent") => call<null>("install_app_update", { staged, mode }),
  cancelAppUpdate: (version?: string) => call<null>("cancel_app_update", { version }),
};

// The shell's own commands: dialogs, the system opener and window operations.
const shell = <T>(name: `plugin:${string}`, args?: Args) => send<T>(name, args);

export const shellApi = {
  openDialog: (options: OpenDialogOptions) => shell<string | string[] | null>("plugin:dialog|open", { ...options }),
  saveDialog: (options: SaveDialogOptions) => shell<string | null>("plugin:dialog|save", { ...options }),
  openUrl: (url: string) => shell<null>("plugin:opener|open_url", { url }),
  allWindows: () => shell<string[]>("plugin:window|get_all_windows"),
  createWebviewWindow: (options: WebviewWindowOptions) =>
    shell<null>("plugin:webview|create_webview_window", { ...options }),
  showWindow: (label: string) => shell<null>("plugin:window|show", { label }),
  focusWindow: (label: string) => shell<null>("plugin:window|set_focus", { label }),
  closeWindow: (label: string) => shell<null>("plugin:window|close", { label }),
  setAlwaysOnTop: (label: string, value: boolean) => shell<null>("plugin:window|set_always_on_top", { label, value }),
  setSkipTaskbar: (label: string, value: boolean) => shell<null>("plugin:window|set_skip_taskbar", { label, value }),
  startDragging: (label: string) => shell<null>("plugin:window|start_dragging", { label }),
  startResizeDragging: (label: string, value: ResizeDirection) =>
    shell<null>("plugin:window|start_resize_dragging", { label, value }),
};
