// What the scan button, the readiness rows, the cleanup suggestions and the update-all button do.
import { useCallback } from "react";
import { batchFailed } from "@/features/readiness/scanAndLoad";
import { toServerDataWording } from "@/shared/statusText";
import { useShowView } from "@/shared/navigation";
import { useFrame } from "@/shared/useFrame";
import { actionLabel } from "@/kit/labels";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import type { CleanupSuggestion } from "@/native/records";
import { BULK_UPDATE_EXCLUDED_IDS, PRESET_SOURCE, actionOf, type ReadinessRow } from "@/features/readiness/model";
import { useRecentlyFixed } from "@/features/readiness/useRecentlyFixed";
import { useScan } from "@/features/readiness/useScan";
import { isolate } from "@/kit/isolate";

export function useReadinessActions() {
  const showView = useShowView();
  const { runBusy, setStatusText, load, get, setCleanupSuggestions } = useFrame();
  const { bulkInstallable } = useScan().summary;
  const { recentlyFixed, markRecentlyFixed } = useRecentlyFixed();

  const scanNow = useCallback(() => {
    void runBusy("Syncing and scanning…", () => load());
  }, [load, runBusy]);

  const handleRowAction = useCallback(
    async (row: ReadinessRow): Promise<void> => {
      if (row.source === PRESET_SOURCE) {
        showView("presets");
        setStatusText(`Review ${isolate(row.name)} in Configs.`);
        return;
      }
      if (row.installable) {
        const label = actionLabel(row.kind, actionOf(row));
        return runBusy(`${label} ${isolate(row.name)}…`, async () => {
          const result = await ipcApi.installPackage(row.id, get().wowPath);
          setStatusText(result.message);
          await load(undefined, false);
          markRecentlyFixed(row.id);
        });
      }
      return ipcApi
        .openPackageSource(row.id)
        .then(() => setStatusText(`Opened source for ${isolate(row.name)}.`))
        .catch((error: unknown) => setStatusText(toServerDataWording(errorText(error))));
    },
    [get, load, markRecentlyFixed, runBusy, setStatusText, showView],
  );

  const keepSuggestion = useCallback(
    (suggestion: CleanupSuggestion) => {
      const name = suggestion.item.name || suggestion.item.id;
      void runBusy(`Keeping ${isolate(name)}…`, async () => {
        const notice = await ipcApi.keepRetiredItem(suggestion.item.kind, suggestion.item.id, suggestion.fingerprint);
        setCleanupSuggestions((current) => current.filter((other) => other.fingerprint !== suggestion.fingerprint));
        setStatusText(`${isolate(name)} kept. It is no longer required.${notice ? ` ${notice}` : ""}`);
      });
    },
    [runBusy, setCleanupSuggestions, setStatusText],
  );

  const removeSuggestion = useCallback(
    (suggestion: CleanupSuggestion) => {
      const name = suggestion.item.name || suggestion.item.id;
      void runBusy(`Removing ${isolate(name)}…`, async () => {
        const result = await ipcApi.removeRetiredItem(suggestion.item.id, get().wowPath);
        setStatusText(result.message);
        if (result.success) await load(undefined, false);
      });
    },
    [get, load, runBusy, setStatusText],
  );

  const updateAll = useCallback(() => {
    const rows = bulkInstallable;
    if (rows.length === 0) return;
    const n = rows.length;
    void runBusy(`Updating ${n} items…`, async () => {
      const result = await ipcApi.installWhere("fix-everything", get().wowPath, BULK_UPDATE_EXCLUDED_IDS);
      if (!batchFailed(result)) rows.forEach((row) => markRecentlyFixed(row.id));
      await load(undefined, false);
      setStatusText(result.message || (n === 1 ? `Updated ${n} item.` : `Updated ${n} items.`));
    });
  }, [bulkInstallable, get, load, markRecentlyFixed, runBusy, setStatusText]);

  return { recentlyFixed, scanNow, handleRowAction, keepSuggestion, removeSuggestion, updateAll };
}

export type ReadinessActions = ReturnType<typeof useReadinessActions>;
