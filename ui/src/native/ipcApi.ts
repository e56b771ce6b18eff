// One wrapper per command the page calls: the parameters go under the command's argument keys,
// nothing is added. The names, the argument objects and the answers are the native declarations'
// own (CommandTypes in records.ts, generated from them), so a name the table lacks or holds for
// tooling only, an argument of the wrong type, or an answer taken for another, does not compile.
import { invoke, type ArgumentsOf } from "@/native/bridge";
import type { CoachFinding, ResizeEdge, ScoreRequest, ScoutConfig, StagedAppUpdate } from "@/native/records";

export const ipcApi = {
  // Session and sign-in
  authViewer: () => invoke("auth_viewer"),
  authSignInDiscord: () => invoke("auth_sign_in_discord"),
  authCancelSignIn: () => invoke("auth_cancel_sign_in"),
  authRefreshRoles: () => invoke("auth_refresh_roles"),
  authLogout: () => invoke("auth_logout"),

  // Game folder
  resolveWowPath: (requestedPath?: string) => invoke("resolve_wow_path", { requestedPath }),
  normalizeWowPath: (path: string) => invoke("normalize_wow_path", { path }),

  // Readiness scan and server data
  scan: (retailPath?: string) => invoke("scan", { retailPath }),

  // Package installation, sources and cleanup
  installPackage: (packageId: string, retailPath: string) => invoke("install_package", { packageId, retailPath }),
  installWhere: (kind: string, retailPath: string, excludedPackageIds: string[] = []) =>
    invoke("install_where", { kind, retailPath, excludedPackageIds }),
  updateQmwAddons: (retailPath: string) => invoke("update_qmw_addons", { retailPath }),
  checkQmwAddonUpdates: (retailPath?: string) => invoke("check_qmw_addon_updates", { retailPath }),
  keepRetiredItem: (kind: string, id: string, fingerprint: string) =>
    // null, or a notice such as an unreadable state file kept aside.
    invoke("keep_retired_item", { kind, id, fingerprint }),
  removeRetiredItem: (id: string, retailPath: string) => invoke("remove_retired_item", { id, retailPath }),
  openPackageSource: (packageId: string) => invoke("open_package_source", { packageId }),

  // Saved-variables presets
  listPresets: () => invoke("list_presets"),
  acceptPreset: (presetId: string, retailPath?: string, audioCuesEnabled?: boolean) =>
    invoke("accept_preset", { presetId, retailPath, audioCuesEnabled }),
  declinePreset: (presetId: string) => invoke("decline_preset", { presetId }),
  restorePresetBackup: (backupId: string) => invoke("restore_preset_backup", { backupId }),

  // Recruit scout and raid sign-ups
  scoutLoadConfig: () => invoke("scout_load_config"),
  scoutSaveConfig: (config: ScoutConfig) => invoke("scout_save_config", { config }),
  scoutDecodeSnapshot: (text: string) => invoke("scout_decode_snapshot", { text }),
  scoutZones: () => invoke("scout_zones"),
  scoutResolveZone: (input: string) => invoke("scout_resolve_zone", { input }),
  scoutScore: (request: ScoreRequest) => invoke("scout_score", { request }),
  raidSignups: () => invoke("raid_signups"),
  raidSignupMarkAttendance: (id: string, attendance: string) =>
    invoke("raid_signup_mark_attendance", { id, attendance }),
  raidSignupDelete: (id: string) => invoke("raid_signup_delete", { id }),

  // Raid coach
  coachStartSession: (guildSlug: string) => invoke("coach_start_session", { guildSlug }),
  coachStopSession: (guildSlug: string) => invoke("coach_stop_session", { guildSlug }),
  coachAsk: (guildSlug: string, text: string) => invoke("coach_ask", { guildSlug, text }),
  coachClear: (guildSlug: string) => invoke("coach_clear", { guildSlug }),
  coachListFindings: (guildSlug: string, sinceMs?: number) => invoke("coach_list_findings", { guildSlug, sinceMs }),
  coachListActivity: (guildSlug: string, sinceMs?: number) => invoke("coach_list_activity", { guildSlug, sinceMs }),
  coachListDossiers: (guildSlug: string, limit?: number) => invoke("coach_list_dossiers", { guildSlug, limit }),
  coachListGuildReports: (guildSlug: string, limit?: number) =>
    invoke("coach_list_guild_reports", { guildSlug, limit }),
  coachListReportFights: (reportCode: string) => invoke("coach_list_report_fights", { reportCode }),
  coachStartEventStreams: (guildSlug: string) => invoke("coach_start_event_streams", { guildSlug }),
  coachStopEventStreams: () => invoke("coach_stop_event_streams"),
  coachExportFindings: (path: string, guildSlug: string, findings: CoachFinding[]) =>
    invoke("coach_export_findings", { path, guildSlug, findings }),

  // Application self-update
  checkAppUpdate: () => invoke("check_app_update"),
  downloadAppUpdate: () => invoke("download_app_update"),
  installAppUpdate: (staged: StagedAppUpdate, mode = "silent") => invoke("install_app_update", { staged, mode }),
  cancelAppUpdate: (version?: string) => invoke("cancel_app_update", { version }),
};

// The shell's own commands: dialogs, the system opener and window operations.
export const shellApi = {
  openDialog: (options: ArgumentsOf<"plugin:dialog|open">) => invoke("plugin:dialog|open", options),
  saveDialog: (options: ArgumentsOf<"plugin:dialog|save">) => invoke("plugin:dialog|save", options),
  openUrl: (url: string) => invoke("plugin:opener|open_url", { url }),
  allWindows: () => invoke("plugin:window|get_all_windows"),
  createWebviewWindow: (options: ArgumentsOf<"plugin:webview|create_webview_window">) =>
    invoke("plugin:webview|create_webview_window", options),
  showWindow: (label: string) => invoke("plugin:window|show", { label }),
  focusWindow: (label: string) => invoke("plugin:window|set_focus", { label }),
  closeWindow: (label: string) => invoke("plugin:window|close", { label }),
  setAlwaysOnTop: (label: string, value: boolean) => invoke("plugin:window|set_always_on_top", { label, value }),
  setSkipTaskbar: (label: string, value: boolean) => invoke("plugin:window|set_skip_taskbar", { label, value }),
  startDragging: (label: string) => invoke("plugin:window|start_dragging", { label }),
  startResizeDragging: (label: string, value: ResizeEdge) =>
    invoke("plugin:window|start_resize_dragging", { label, value }),
};
