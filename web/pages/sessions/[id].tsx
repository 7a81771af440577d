import { PageFrame } from '@/components/PageFrame';

export default function Page() {
  return <PageFrame route="/sessions/[id]" />;
}
