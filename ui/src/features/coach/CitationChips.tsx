import { ExternalLink } from "lucide-react";
import { CoachInlineText } from "@/features/coach/CoachInlineText";
import { CoachLink } from "@/features/coach/CoachLink";
import { citationChip } from "@/features/coach/coachLinks";
import { Separator } from "@/kit/separator";

type Citation = { label?: unknown; url?: unknown; kind?: unknown };

export function CitationChip({ citation, guessKind = true }: { citation: Citation; guessKind?: boolean }) {
  const chip = citationChip(citation, guessKind);
  const body = (
    <>
      <span className="coach-chip-kind" data-kind={chip.kind}>
        {chip.kind}
      </span>
      <span>
        <CoachInlineText text={chip.label} />
      </span>
      {chip.link && <ExternalLink aria-hidden className="size-3" />}
    </>
  );
  return chip.link ? (
    <CoachLink href={chip.link} className="coach-chip">
      {body}
    </CoachLink>
  ) : (
    <span className="coach-chip">{body}</span>
  );
}

export function CitationChips({ citations }: { citations: readonly Citation[] }) {
  return (
    <div className="coach-citations">
      <Separator />
      <div className="flex flex-wrap gap-1.5">
        {citations.map((citation, index) => (
          <CitationChip key={index} citation={citation} />
        ))}
      </div>
    </div>
  );
}
