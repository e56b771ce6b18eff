import type { CoachDossierObservation } from "@/native/records";

// The officers' long-term observations about players and encounters.
export function DossierList({
  watching,
  observations,
}: {
  watching: boolean;
  observations: CoachDossierObservation[];
}) {
  return (
    <section className="coach-side-section coach-stack" data-testid="coach-dossiers">
      <div>
        <div className="font-medium">Officer dossiers</div>
        <div className="coach-muted text-xs">Long-term patterns the coach can recall.</div>
      </div>
      {!watching ? (
        <p className="coach-muted text-sm">Start a session to load officer-only dossier context.</p>
      ) : observations.length === 0 ? (
        <p className="coach-muted text-sm">No dossier observations yet. They will accumulate as coach frames land.</p>
      ) : (
        <ol className="coach-stack">
          {observations.map((observation, index) => (
            <li key={`${observation.id}:${index}`} className="coach-row flex-col items-start">
              <span className="coach-mono coach-muted text-xs">{`${observation.subjectType} · ${observation.subjectKey}`}</span>
              <strong>{observation.title}</strong>
              <p className="text-sm">{observation.body}</p>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}
