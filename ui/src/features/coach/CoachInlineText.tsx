import { memo } from "react";
import { classColor } from "@/features/coach/classColors";
import { CoachLink } from "@/features/coach/CoachLink";
import { safeCoachLink } from "@/features/coach/coachLinks";
import { parseInlineMarkup, type InlinePiece } from "@/features/coach/inlineMarkup";

function Piece({ piece }: { piece: InlinePiece }) {
  switch (piece.kind) {
    case "text":
      return <>{piece.text}</>;
    case "class":
      return (
        <strong data-class={piece.className} style={{ color: classColor(piece.className) }}>
          {piece.text}
        </strong>
      );
    case "ability":
    case "bold":
      return <strong>{piece.text}</strong>;
    case "time":
      return <span className="coach-mono text-xs">{piece.text}</span>;
    case "damage":
      return <span className="coach-mono text-xs text-destructive">{piece.text}</span>;
    case "highlight":
      return <mark className="coach-highlight">{piece.text}</mark>;
    case "code":
      return <code className="coach-mono">{piece.text}</code>;
    case "emphasis":
      return <em>{piece.text}</em>;
    case "link": {
      const link = safeCoachLink(piece.url);
      return link ? <CoachLink href={link}>{piece.text}</CoachLink> : <>{piece.text}</>;
    }
  }
}

export const CoachInlineText = memo(function CoachInlineText({ text }: { text: string | undefined }) {
  if (!text) return null;
  return (
    <>
      {parseInlineMarkup(text).map((piece, index) => (
        <Piece key={index} piece={piece} />
      ))}
    </>
  );
});
