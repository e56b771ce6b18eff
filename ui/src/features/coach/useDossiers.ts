import { useEffect, useState } from "react";
import type { CoachDossierObservation } from "@/native/records";
import { ipcApi } from "@/native/ipcApi";

const DOSSIER_LIMIT = 8;

// Officer dossiers of the watched guild, loaded on entering watching; empty otherwise or on failure.
export function useDossiers(guildSlug: string | null, watching: boolean): CoachDossierObservation[] {
  const [observations, setObservations] = useState<CoachDossierObservation[]>([]);
  const [shownFor, setShownFor] = useState({ guildSlug, watching });
  if (shownFor.guildSlug !== guildSlug || shownFor.watching !== watching) {
    setShownFor({ guildSlug, watching });
    setObservations([]);
  }
  useEffect(() => {
    if (!watching || !guildSlug) return;
    let current = true;
    ipcApi.coachListDossiers(guildSlug, DOSSIER_LIMIT).then(
      (page) => current && setObservations(page?.observations ?? []),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [guildSlug, watching]);
  return observations;
}
