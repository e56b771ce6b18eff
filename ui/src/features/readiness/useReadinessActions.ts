// What the readiness rows, the cleanup suggestions and the update-all button do.
import { useCallback, type Dispatch, type RefObject, type SetStateAction } from "react";
import { batchFailed } from "@/features/readiness/scanAndLoad";
import { toServerDataWording } from "@/shared/statusText";
import type { Load } from "@/shared/operations";
import type { RunBusy } from "@/shared/operations";
import type { ViewId } from "@/shared/viewId";
import { actionLabel } from "@/kit/labels";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import type { CleanupSuggestion } from "@/native/records";
import { BULK_UPDATE_EXCLUDED_IDS, PRESET_SOURCE, type ReadinessRow } from "@/features/readiness/model";
import { useRecentlyFixed } from "@/features/readiness/useRecentlyFixed";

interface ReadinessActionsDeps {
  runBusy: RunBusy;
  setStatusText: (text: string | null) => void;
  setView: (view: ViewId) => void;
  load: Load;
  wowPathRef: RefObject<string>;
  bulkInstallable: ReadinessRow[];
  setCleanupSuggestions: Dispatch<SetStateAction<CleanupSuggestion[]>>;
}

export function useReadinessActions({
  runBusy,
  setStatusText,
  setView,
  load,
  wowPathRef,
  bulkInstallable,
  setCleanupSuggestions,
}: ReadinessActionsDeps) {
  const { recentlyFixed, markRecentlyFixed } = useRecentlyFixed();

  const handleRowAction = useCallback(
    async (row: ReadinessRow): Promise<void> => {
      if (row.source === PRESET_SOURCE) {
        setView("presets");
        setStatusText(`Review ${row.name} in Configs.`);
        return;
      }
      if (row.canInstall && ["Missing", "Optional Missing", "Update Required"].includes(row.status)) {
        const label = actionLabel(row.kind, row.status === "Update Required" ? "update" : "install");
        return runBusy(`${label} ${row.name}…`, async () => {
          const result = await ipcApi.installPackage(row.id, wowPathRef.current);
          setStatusText(result.message);
          await load(undefined, false);
          markRecentlyFixed(row.id);
        });
      }
      return ipcApi
        .openPackageSource(row.id)
        .then(() => setStatusText(`Opened source for ${row.name}.`))
        .catch((error: unknown) => setStatusText(toServerDataWording(errorText(error))));
    },
    [load, markRecentlyFixed, runBusy, setStatusText, setView, wowPathRef],
  );

  const keepSuggestion = useCallback(
    (suggestion: CleanupSuggestion) => {
      const name = suggestion.item.name || suggestion.item.id;
      void runBusy(`Keeping ${name}…`, async () => {
        const notice = await ipcApi.keepRetiredItem(suggestion.item.kind, suggestion.item.id, suggestion.fingerprint);
        setCleanupSuggestions((current) => current.filter((other) => other.fingerprint !== suggestion.fingerprint));
        setStatusText(`${name} kept. It is no longer required.${notice ? ` ${notice}` : ""}`);
      });
    },
    [runBusy, setCleanupSuggestions, setStatusText],
  );

  const removeSuggestion = useCallback(
    (suggestion: CleanupSuggestion) => {
      const name = suggestion.item.name || suggestion.item.id;
      void runBusy(`Removing ${name}…`, async () => {
        const result = await ipcApi.removeRetiredItem(suggestion.item.id, wowPathRef.current);
        setStatusText(result.message);
        if (result.success) await load(undefined, false);
      });
    },
    [load, runBusy, setStatusText, wowPathRef],
  );

  const updateAll = useCallback(() => {
    const rows = bulkInstallable;
    if (rows.length === 0) return;
    const n = rows.length;
    void runBusy(`Updating ${n} items…`, async () => {
      const result = await ipcApi.installWhere("fix-everything", wowPathRef.current, BULK_UPDATE_EXCLUDED_IDS);
      if (!batchFailed(result)) rows.forEach((row) => markRecentlyFixed(row.id));
      await load(undefined, false);
      setStatusText(result.message || (n === 1 ? `Updated ${n} item.` : `Updated ${n} items.`));
    });
  }, [bulkInstallable, load, markRecentlyFixed, runBusy, setStatusText, wowPathRef]);

  return { recentlyFixed, handleRowAction, keepSuggestion, removeSuggestion, updateAll };
}

export type ReadinessActions = ReturnType<typeof useReadinessActions>;
