// One wrapper per command the page calls: the parameters go under the command's argument keys,
// nothing is added. The names, the argument objects and the answers are the native declarations'
// own (CommandTypes in records.ts, generated from them), so a name the table lacks or holds for
// tooling only, an argument of the wrong type, or an answer taken for another, does not compile.
import { invoke } from "@/native/bridge";
import type { CoachFinding, CommandTypes, ScoreRequest, ScoutConfig, StagedAppUpdate } from "@/native/records";
import type { OpenDialogOptions, ResizeDirection, SaveDialogOptions, WebviewWindowOptions } from "@/native/types";

// The commands the page calls, each with the argument object it sends and the answer it resolves
// with, as the native declarations give them (records.ts, generated from them).
type PageCommand = keyof CommandTypes;
type ArgumentsOf<Name extends PageCommand> = CommandTypes[Name]["arguments"];
type AnswerOf<Name extends PageCommand> = CommandTypes[Name]["answer"];

type Args = Record<string, unknown>;

// Optional arguments the caller leaves out are not sent at all.
function send<T>(name: string, args: Args = {}): Promise<T> {
  const present = Object.fromEntries(Object.entries(args).filter(([, value]) => value !== undefined));
  return invoke<T>(name, present);
}

// The answer's type is the command's own, so a caller cannot take it for another; a command that
// requires arguments cannot be called without them.
function call<Name extends PageCommand>(
  name: Name,
  ...args: Record<string, never> extends ArgumentsOf<Name>
    ? [arguments?: ArgumentsOf<Name>]
    : [arguments: ArgumentsOf<Name>]
): Promise<AnswerOf<Name>> {
  return send<AnswerOf<Name>>(name, args[0]);
}

export const ipcApi = {
  // Session and sign-in
  authViewer: () => call("auth_viewer"),
  authSignInDiscord: () => call("auth_sign_in_discord"),
  authCancelSignIn: () => call("auth_cancel_sign_in"),
  authRefreshRoles: () => call("auth_refresh_roles"),
  authLogout: () => call("auth_logout"),

  // Game folder
  resolveWowPath: (requestedPath?: string) => call("resolve_wow_path", { requestedPath }),
  normalizeWowPath: (path: string) => call("normalize_wow_path", { path }),

  // Readiness scan and server data
  scan: (retailPath?: string) => call("scan", { retailPath }),

  // Package installation, sources and cleanup
  installPackage: (packageId: string, retailPath: string) => call("install_package", { packageId, retailPath }),
  installWhere: (kind: string, retailPath: string, excludedPackageIds: string[] = []) =>
    call("install_where", { kind, retailPath, excludedPackageIds }),
  updateQmwAddons: (retailPath: string) => call("update_qmw_addons", { retailPath }),
  checkQmwAddonUpdates: (retailPath?: string) => call("check_qmw_addon_updates", { retailPath }),
  keepRetiredItem: (kind: string, id: string, fingerprint: string) =>
    // null, or a notice such as an unreadable state file kept aside.
    call("keep_retired_item", { kind, id, fingerprint }),
  removeRetiredItem: (id: string, retailPath: string) => call("remove_retired_item", { id, retailPath }),
  openPackageSource: (packageId: string) => call("open_package_source", { packageId }),

  // Saved-variables presets
  listPresets: () => call("list_presets"),
  acceptPreset: (presetId: string, retailPath?: string, audioCuesEnabled?: boolean) =>
    call("accept_preset", { presetId, retailPath, audioCuesEnabled }),
  declinePreset: (presetId: string) => call("decline_preset", { presetId }),
  restorePresetBackup: (backupId: string) => call("restore_preset_backup", { backupId }),

  // Recruit scout and raid sign-ups
  scoutLoadConfig: () => call("scout_load_config"),
  scoutSaveConfig: (config: ScoutConfig) => call("scout_save_config", { config }),
  scoutDecodeSnapshot: (text: string) => call("scout_decode_snapshot", { text }),
  scoutZones: () => call("scout_zones"),
  scoutResolveZone: (input: string) => call("scout_resolve_zone", { input }),
  scoutScore: (request: ScoreRequest) => call("scout_score", { request }),
  raidSignups: () => call("raid_signups"),
  raidSignupMarkAttendance: (id: string, attendance: string) => call("raid_signup_mark_attendance", { id, attendance }),
  raidSignupDelete: (id: string) => call("raid_signup_delete", { id }),

  // Raid coach
  coachStartSession: (guildSlug: string) => call("coach_start_session", { guildSlug }),
  coachStopSession: (guildSlug: string) => call("coach_stop_session", { guildSlug }),
  coachAsk: (guildSlug: string, text: string) => call("coach_ask", { guildSlug, text }),
  coachClear: (guildSlug: string) => call("coach_clear", { guildSlug }),
  coachListFindings: (guildSlug: string, sinceMs?: number) => call("coach_list_findings", { guildSlug, sinceMs }),
  coachListActivity: (guildSlug: string, sinceMs?: number) => call("coach_list_activity", { guildSlug, sinceMs }),
  coachListDossiers: (guildSlug: string, limit?: number) => call("coach_list_dossiers", { guildSlug, limit }),
  coachListGuildReports: (guildSlug: string, limit?: number) => call("coach_list_guild_reports", { guildSlug, limit }),
  coachListReportFights: (reportCode: string) => call("coach_list_report_fights", { reportCode }),
  coachStartEventStreams: (guildSlug: string) => call("coach_start_event_streams", { guildSlug }),
  coachStopEventStreams: () => call("coach_stop_event_streams"),
  coachExportFindings: (path: string, guildSlug: string, findings: CoachFinding[]) =>
    call("coach_export_findings", { path, guildSlug, findings }),

  // Application self-update
  checkAppUpdate: () => call("check_app_update"),
  downloadAppUpdate: () => call("download_app_update"),
  installAppUpdate: (staged: StagedAppUpdate, mode = "silent") => call("install_app_update", { staged, mode }),
  cancelAppUpdate: (version?: string) => call("cancel_app_update", { version }),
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
